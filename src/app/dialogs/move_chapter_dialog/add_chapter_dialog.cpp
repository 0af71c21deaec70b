/*
 * Builds the view of the new-chapter dialog: a row to choose the volume, a name field and a footer
 * with cancel and confirm. The view keeps no data of its own; volumes, name and the insertion
 * belong to the logic it creates in its constructor. A volume choice goes to selectVolume, a
 * confirmation to addChapter, which also closes the dialog. The name field alone survives from one
 * build to the next.
 */
#include "dialogs/move_chapter_dialog/add_chapter_dialog.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPointer>
#include <QVBoxLayout>

#include "core/logic/logic_utils.h"
#include "core/utils/task_utils.h"
#include "dialogs/move_chapter_dialog/add_chapter_dialog_logic.h"
#include "dialogs/move_chapter_dialog/chapter_dialog_parts.h"
#include "widgets/ov_dialog/dialog_utils.h"
#include "widgets/ov_dialog/ov_dialog.h"
#include "widgets/ov_text/ov_text_style.h"
#include "widgets/ov_text_field/ov_text_editing_controller.h"
#include "widgets/ov_text_field/ov_text_field.h"

// The logic is registered with this dialog as its owner. It has to exist before the first build,
// which reads the volumes and the name controller from it.
AddChapterDialog::AddChapterDialog(QWidget *parent)
    : OvStatelessView(parent)
    , m_logic(LogicUtils::put(new AddChapterDialogLogic, this))
{
    setObjectName(QStringLiteral("addChapterDialog"));
}

QWidget *AddChapterDialog::onBuild()
{
    OvDialog::Options options;
    options.header = buildHeader();
    options.footer = buildFooter();
    return new OvDialog(buildBody(), options);
}

QWidget *AddChapterDialog::buildHeader()
{
    return ChapterDialogParts::header(colors(), QStringLiteral("新建章节"), {18, true, 500}, 15, 15);
}

QWidget *AddChapterDialog::buildBody()
{
    const OvBaseTheme c = colors();
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 20);
    column->setSpacing(10);
    AddChapterDialogLogic *logic = m_logic;
    // The callback may hold the plain logic pointer because the row is part of the dialog and the
    // logic is released with it.
    column->addWidget(ChapterDialogParts::volumeRow(
        c, logic->volumes(), {16, true, 400}, {16.5, true, 400}, [logic](int index) { logic->selectVolume(index); }));

    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(20, 0, 20, 0);
    layout->setSpacing(20);
    QWidget *label = ChapterDialogParts::label(c, QStringLiteral("新章节名"), {16, true, 400});
    // Made in the first build and reused later. Adding it to the layout below moves it into the
    // new row, and on a rebuild out of the old one, so the typed text and the controller stay with
    // one widget.
    if (!m_field) {
        m_field = new OvTextField(logic->nameController());
        m_field->setObjectName(QStringLiteral("chapterNameField"));
        m_field->setMaxLines(1);
        // The same number as DialogCollection::maxNameLength. addChapter checks for an empty name
        // and not for length, so the limit rests with this field.
        m_field->setMaxLength(100);
        m_field->setTextAlign(Qt::AlignLeft);
    }
    // The styles are set outside the condition because their colours come from the theme read for
    // this build.
    OvTextStyle style;
    style.fontSize = 17;
    style.fontWeight = 500;
    style.color = c.text33;
    style.height = 1.5;
    m_field->setTextStyle(style);
    OvInputDecoration decoration;
    decoration.hintText = QStringLiteral("请输入章节名");
    OvTextStyle hintStyle;
    hintStyle.fontSize = 17;
    hintStyle.color = c.hintC8;
    decoration.hintStyle = hintStyle;
    m_field->setDecoration(decoration);
    QWidget *field = m_field;
    layout->addWidget(label);
    layout->addWidget(field, 1);
    column->addWidget(row);
    return body;
}

QWidget *AddChapterDialog::buildFooter()
{
    QPointer<AddChapterDialog> self(this);
    return ChapterDialogParts::footer(
        colors(),
        [self] {
            if (self)
                DialogUtils::close(self);
        },
        [self] {
            if (self) {
                // The press returns at once while the insertion goes on. The dialog passes itself
                // as a guarded pointer, so addChapter can close it on success and finds null if it
                // is already gone.
                TaskUtils::fireAndForget(
                    self->m_logic->addChapter(QPointer<QWidget>(self.data())), QStringLiteral("new chapter"));
            }
        });
}
