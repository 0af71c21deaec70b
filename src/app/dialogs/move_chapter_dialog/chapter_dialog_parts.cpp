/*
 * Builds the title, volume row and buttons that the chapter dialogs share, as free functions that
 * keep no state of their own. Colours and fonts come from the caller, and what the writer chooses
 * goes back through the callbacks. Only the volume row follows live data: it watches the entries
 * and the selection of a VolumeChoice and is built anew from both.
 */
#include "dialogs/move_chapter_dialog/chapter_dialog_parts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "dialogs/move_chapter_dialog/volume_choice.h"
#include "widgets/ov_dialog/ov_dialog_footer.h"
#include "widgets/ov_drop_down/ov_drop_down.h"
#include "widgets/ov_theme/ov_font_utils.h"
#include "widgets/ov_view/ov_obx.h"

namespace ChapterDialogParts {

QFont font(const FontSpec &size)
{
    return size.scaled ? OvFontUtils::scaled(size.pixels, size.weight) : OvFontUtils::px(size.pixels, size.weight);
}

QWidget *label(const OvBaseTheme &colors, const QString &text, const FontSpec &size)
{
    auto *label = new QLabel(text);
    // Without this QLabel guesses the format, and a text with markup characters in it could be
    // shown as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setFont(font(size));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colors.text33);
    label->setPalette(palette);
    return label;
}

QWidget *header(const OvBaseTheme &colors, const QString &text, const FontSpec &size, int above, int below)
{
    QWidget *title = label(colors, text, size);
    // The cast relies on label() creating a QLabel, so the two functions have to change together.
    static_cast<QLabel *>(title)->setAlignment(Qt::AlignCenter);
    title->setContentsMargins(0, above, 0, below);
    return title;
}

QWidget *volumeRow(const OvBaseTheme &colors, VolumeChoice *choice, const FontSpec &labelFont,
    const FontSpec &entryFont, std::function<void(int)> onChosen)
{
    // Everything is captured by value, the referenced colours and fonts included, because the
    // builder runs again long after volumeRow has returned.
    return new OvObx([=](OvObx &obx) -> QWidget * {
        const QList<DropDownItem> &items = obx.watch(choice->items());
        const DropDownItem &selected = obx.watch(choice->selectItem());
        auto *row = new QWidget;
        auto *layout = new QHBoxLayout(row);
        layout->setContentsMargins(20, 0, 20, 0);
        layout->setSpacing(20);
        QWidget *title = label(colors, QStringLiteral("选择分卷"), labelFont);
        auto *dropdown = new OvDropDown(OvDropDown::Look::Plain);
        dropdown->setObjectName(QStringLiteral("volumeDropdown"));
        dropdown->setFont(font(entryFont));
        // Entries match by id and name together. With the third entry selected this ends at 2;
        // with no match it stays at 0, the first entry.
        int current = 0;
        for (qsizetype i = 0; i < items.size(); ++i) {
            dropdown->addItem(items.at(i).name);
            if (items.at(i) == selected)
                current = int(i);
        }
        dropdown->setCurrentIndex(current);
        // QComboBox emits activated for the user's choice only, so filling the list and
        // setCurrentIndex during a rebuild do not call onChosen. Rows are added in the order of
        // items, so the index fits VolumeChoice::select.
        QObject::connect(dropdown, &QComboBox::activated, row, [onChosen](int index) { onChosen(index); });
        layout->addWidget(title);
        layout->addWidget(dropdown, 1);
        return row;
    });
}

QWidget *footer(const OvBaseTheme &colors, std::function<void()> onCancel, std::function<void()> onConfirm)
{
    return OvDialogFooter::twoButtons(
        colors, 1, std::move(onCancel), QStringLiteral("确定"), colors.text33, std::move(onConfirm));
}

} // namespace ChapterDialogParts
