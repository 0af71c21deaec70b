#include "dialogs/move_chapter_dialog/add_chapter_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

#include "core/logic/logic_utils.h"
#include "core/utils/task_utils.h"
#include "dialogs/move_chapter_dialog/add_chapter_dialog_logic.h"
#include "dialogs/move_chapter_dialog/chapter_dialog_parts.h"
#include "widgets/ov_dialog/dialog_utils.h"
#include "widgets/ov_dialog/ov_dialog.h"
#include "widgets/ov_theme/ov_font_utils.h"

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
    return ChapterDialogParts::header(colors(), QStringLiteral("新建章节"), OvFontUtils::scaled(18, 500), 15, 15);
}

QWidget *AddChapterDialog::buildBody()
{
    const OvBaseTheme c = colors();
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 20);
    column->setSpacing(10);
    AddChapterDialogLogic *logic = m_logic;
    column->addWidget(ChapterDialogParts::volumeRow(c, logic->volumes(), OvFontUtils::scaled(16),
        OvFontUtils::scaled(16.5), [logic](int index) { logic->selectVolume(index); }));

    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(20, 0, 20, 0);
    layout->setSpacing(20);
    auto *label = new QLabel(QStringLiteral("新章节名"));
    label->setTextFormat(Qt::PlainText);
    label->setFont(OvFontUtils::scaled(16));
    QPalette labelPalette = label->palette();
    labelPalette.setColor(QPalette::WindowText, c.text33);
    label->setPalette(labelPalette);
    auto *field = new QLineEdit(logic->name().value());
    field->setObjectName(QStringLiteral("chapterNameField"));
    field->setFrame(false);
    field->setMaxLength(100);
    field->setFont(OvFontUtils::scaled(17, 500));
    field->setPlaceholderText(QStringLiteral("请输入章节名"));
    QPalette fieldPalette = field->palette();
    fieldPalette.setColor(QPalette::PlaceholderText, c.hintC8);
    fieldPalette.setColor(QPalette::Base, Qt::transparent);
    field->setPalette(fieldPalette);
    // The field shows the logic's name: the writer's typing goes in, proposals come out.
    connect(field, &QLineEdit::textEdited, this, [logic](const QString &text) { logic->name().set(text); });
    connect(&logic->name(), &ObservableBase::changed, field, [field, logic] {
        if (field->text() != logic->name().value())
            field->setText(logic->name().value());
    });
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
                TaskUtils::fireAndForget(
                    self->m_logic->addChapter(QPointer<QWidget>(self.data())), QStringLiteral("new chapter"));
            }
        });
}
