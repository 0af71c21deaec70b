/*
 * Lays out the dialog that moves a chapter and leaves the work to its MoveChapterDialogLogic. A
 * choice in the volume row goes to the VolumeChoice of that logic, which makes the row rebuild
 * itself. Confirming starts moveChapter, which closes the dialog itself unless the move fails.
 */
#include "dialogs/move_chapter_dialog/move_chapter_dialog.h"

#include <QPointer>
#include <QVBoxLayout>

#include "core/utils/task_utils.h"
#include "dialogs/move_chapter_dialog/chapter_dialog_parts.h"
#include "dialogs/move_chapter_dialog/move_chapter_dialog_logic.h"
#include "dialogs/move_chapter_dialog/volume_choice.h"
#include "widgets/ov_dialog/dialog_utils.h"
#include "widgets/ov_dialog/ov_dialog.h"

MoveChapterDialog::MoveChapterDialog(const Article &article, QWidget *parent)
    : OvStatelessView(parent)
    , m_article(article)
{
    setObjectName(QStringLiteral("moveChapterDialog"));
}

// Created at first use, which also starts reading the volumes. The dialog owns it and keeps it, so
// a later onBuild shows the same chosen volume.
MoveChapterDialogLogic *MoveChapterDialog::logic()
{
    if (!m_logic)
        m_logic = new MoveChapterDialogLogic(m_article, this);
    return m_logic;
}

QWidget *MoveChapterDialog::onBuild()
{
    const OvBaseTheme c = colors();
    MoveChapterDialogLogic *logic = this->logic();
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 20);
    column->addWidget(ChapterDialogParts::volumeRow(c, logic->volumes(), {15, false, 400}, {15.5, true, 400},
        [logic](int index) { logic->volumes()->select(index); }));

    // The buttons hold a guarded pointer, so a press that arrives after the dialog is destroyed
    // does nothing.
    QPointer<MoveChapterDialog> self(this);
    OvDialog::Options options;
    options.header = ChapterDialogParts::header(c, QStringLiteral("移动至分卷"), {15.5, true, 500}, 15, 25);
    options.footer = ChapterDialogParts::footer(
        c,
        [self] {
            if (self)
                DialogUtils::close(self);
        },
        [self] {
            if (self) {
                TaskUtils::fireAndForget(
                    self->logic()->moveChapter(QPointer<QWidget>(self.data())), QStringLiteral("move of a chapter"));
            }
        });
    return new OvDialog(body, options);
}
