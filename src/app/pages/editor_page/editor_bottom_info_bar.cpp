/*
 * Shows the book's and the chapter's name in two equally wide halves of one row. onBuild watches
 * what it reads, so a change of setting, keyboard, find bar, book or tab builds the row again. The
 * conditions for showing come first; the fonts and names are watched only once the bar is known to
 * be shown.
 */
#include "pages/editor_page/editor_bottom_info_bar.h"

#include "core/font/font_setting_utils.h"
#include "core/services/keyboard_utils.h"
#include "core/services/orientation_utils.h"
#include "core/setting/setting_utils.h"
#include "core/utils/editor_theme_utils.h"
#include "pages/book_page/book_logic.h"
#include "pages/book_page/find_bar_logic.h"
#include "pages/book_page/tag_logic.h"
#include "pages/editor_page/editor_page_look.h"
#include "widgets/ov_flex/ov_flex.h"
#include "widgets/ov_text/ov_text.h"

EditorBottomInfoBar::EditorBottomInfoBar(BookLogic *bookLogic, QWidget *parent)
    : OvStatelessView(parent)
    , m_bookLogic(bookLogic)
{
    setObjectName(QStringLiteral("editorBottomInfoBar"));
}

// Reads the font family and the italic setting as plain values, so the label follows a change only
// because onBuild watches them.
QWidget *EditorBottomInfoBar::buildText(const QString &text, Qt::Alignment alignment)
{
    auto *label = new OvText(text,
        {.applyFontWeight = true,
            .fontSize = 11.5,
            .color = EditorThemeUtils::editorFontColor(),
            .maxLines = 1,
            .textAlign = alignment,
            .fontFamily = FontSettingUtils::editorFontFamily().value(),
            .italic = SettingUtils::editorFontItalic().getValue()});
    OvFlex::setFlex(label, 1);
    return label;
}

QWidget *EditorBottomInfoBar::onBuild()
{
    watch(OrientationUtils::orientation());
    const bool on = watch(SettingUtils::editorLayoutBottomInfoBar().observable());
    const bool keyboard = watch(KeyboardUtils::state()) != KeyboardState::hide;
    const bool findBar = m_bookLogic && watch(m_bookLogic->findBarLogic()->isVisible());
    // With the setting on and the keyboard up this is false: every condition must hold, and a
    // missing book logic also hides the bar.
    m_shown = m_bookLogic && on && !keyboard && !findBar;
    if (!m_shown) {
        // Height 0 gives the bar's 24 pixels back to the editing area above.
        setFixedHeight(0);
        return nullptr;
    }
    EditorPageLook::watch(*this);
    watch(SettingUtils::editorFontItalic().observable());
    watch(SettingUtils::ovFontWeight().observable());
    watch(FontSettingUtils::editorFontFamily());
    const QString book = QStringLiteral("《") + watch(m_bookLogic->book()).name + QStringLiteral("》");
    // No open tab gives a null tag: the chapter stays empty while the book's name is still shown.
    TagLogic *tag = watch(m_bookLogic->curTagLogic());
    const QString chapter = tag ? watch(tag->article()).name : QString();

    setFixedHeight(barHeight);
    QWidget *left = buildText(book, Qt::AlignLeft);
    left->setObjectName(QStringLiteral("infoBook"));
    QWidget *right = buildText(chapter, Qt::AlignRight);
    right->setObjectName(QStringLiteral("infoChapter"));
    auto *gap = new QWidget;
    gap->setFixedWidth(textGap);
    return new OvFlex({left, gap, right}, {.padding = QMargins(16, 0, 16, 0)});
}
