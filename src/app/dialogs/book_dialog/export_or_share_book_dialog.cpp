/*
 * Lets the user tick chapters, notes or both, builds one plain text from them and either shares it
 * or saves it to a picked directory. Each tick is an observable that its row watches and flips.
 * Confirming copies the book and the ticks, closes the dialog and only then starts the export,
 * whose task DialogAction keeps so that show() can await it.
 */
#include "dialogs/book_dialog/export_or_share_book_dialog.h"

#include <QPointer>
#include <QVBoxLayout>

#include "core/database/article/article.h"
#include "core/helper/article_helper.h"
#include "core/helper/volume_helper.h"
#include "core/ui/ui_bridge.h"
#include "core/utils/file_utils.h"
#include "core/utils/share_utils.h"
#include "widgets/ov_dialog/dialog_utils.h"
#include "widgets/ov_dialog/ov_dialog.h"
#include "widgets/ov_dialog/ov_dialog_footer.h"
#include "widgets/ov_item/ov_item.h"
#include "widgets/ov_item/ov_item_check_box.h"
#include "widgets/ov_text/ov_text.h"
#include "widgets/ov_view/ov_obx.h"

namespace {

const QString blockEnd = QStringLiteral("\n\n");

// An already finished task for presses that export nothing: onConfirm() is a plain function and
// must still return one.
QCoro::Task<> nothing()
{
    co_return;
}

// Takes everything by value, because the dialog has been closed by the time this runs and may be
// destroyed during a wait.
QCoro::Task<> saveOrShare(Book book, bool shareMode, bool withText, bool withNotes)
{
    const QString name = ExportOrShareBookDialog::fileNameOf(book);
    const QString text = co_await ExportOrShareBookDialog::buildBookText(book, withText, withNotes);
    if (shareMode)
        co_await ShareUtils::shareTxtFile(name, text);
    else
        co_await FileUtils::saveTxtFileToPickDir(name, text);
}

QWidget *tickRow(const QString &title, Observable<bool> *tick, const QString &objectName)
{
    // Watching the tick makes the row build again when it changes. A tap therefore only flips the
    // value, and the new check box follows from that.
    return new OvObx([title, tick, objectName](OvObx &obx) -> QWidget * {
        const bool checked = obx.watch(*tick);
        auto *row = new OvItem(title,
            {.child = new OvItemCheckBox(checked), .isLarge = true, .onTap = [tick] { tick->set(!tick->value()); }});
        row->setObjectName(objectName);
        return row;
    });
}

} // namespace

ExportOrShareBookDialog::ExportOrShareBookDialog(Book book, bool shareMode, QWidget *parent)
    : OvStatelessView(parent)
    , m_book(std::move(book))
    , m_shareMode(shareMode)
    , m_textTick(new Observable<bool>(true, this))
    , m_notesTick(new Observable<bool>(true, this))
{
    setObjectName(QStringLiteral("exportOrShareBookDialog"));
}

QCoro::Task<> ExportOrShareBookDialog::show(Book book, bool shareMode)
{
    auto *dialog = new ExportOrShareBookDialog(std::move(book), shareMode);
    const DialogAction action = dialog->action();
    co_await DialogAction::afterClose(DialogUtils::showCenterDialog(dialog), action);
}

QString ExportOrShareBookDialog::fileNameOf(const Book &book)
{
    // A book "A" by "B" gives "A - B"; no file extension is added here.
    return book.name + QStringLiteral(" - ") + book.author;
}

QCoro::Task<QString> ExportOrShareBookDialog::buildBookText(Book book, bool withText, bool withNotes)
{
    // Text typed a moment ago may still be on its way to the database: the file holds it too.
    co_await ArticleHelper::flushPendingSaves();
    QString text;
    if (withText) {
        // Chapters follow their volumes, in the order the queries return. Chapter "C" with text
        // "T" in volume "V" becomes "V C", a blank line, "T" and another blank line.
        const QList<Volume> volumes = co_await VolumeHelper::queryListByBookId(book.id);
        for (const Volume &volume : volumes) {
            const QList<Article> chapters
                = co_await ArticleHelper::queryArticles(ArticleType::chapter, book.id, volume.id);
            for (const Article &chapter : chapters)
                text += volume.name + QLatin1Char(' ') + chapter.name + blockEnd + chapter.text + blockEnd;
        }
        // Chapters queried without a volume id come after those of all volumes, and their headings
        // carry no volume name.
        const QList<Article> loose = co_await ArticleHelper::queryArticles(ArticleType::chapter, book.id, QString());
        for (const Article &chapter : loose)
            text += chapter.name + blockEnd + chapter.text + blockEnd;
    }
    // Notes come last, in the same layout as the chapters without a volume. With both flags false
    // the result is an empty text.
    if (withNotes) {
        const QList<Article> notes = co_await ArticleHelper::queryArticles(ArticleType::relate, book.id, QString());
        for (const Article &note : notes)
            text += note.name + blockEnd + note.text + blockEnd;
    }
    co_return text;
}

QCoro::Task<QString> ExportOrShareBookDialog::generateBookText()
{
    // The values are taken now: the dialog may be gone before the text is built.
    return buildBookText(m_book, m_textTick->value(), m_notesTick->value());
}

// Checks the press and closes the dialog before any export work starts. A refusal for lack of a
// tick leaves the dialog open and m_confirmed unset, so the user can tick a row and press again.
QCoro::Task<> ExportOrShareBookDialog::onConfirm()
{
    const bool withText = m_textTick->value();
    const bool withNotes = m_notesTick->value();
    if (!withText && !withNotes) {
        UiBridge::toast(QStringLiteral("请选择至少一项"));
        return nothing();
    }
    // A further press, for instance while the dialog is closing, must not write or share a second
    // file.
    if (m_confirmed)
        return nothing();
    m_confirmed = true;
    // These copies are made before close(), so nothing after it reads a member of the dialog.
    const Book book = m_book;
    const bool shareMode = m_shareMode;
    DialogUtils::close(this);
    // Failures are not caught here: they stay in the task and are rethrown to whoever awaits
    // show().
    return saveOrShare(book, shareMode, withText, withNotes);
}

QWidget *ExportOrShareBookDialog::onBuild()
{
    OvDialog::Options options;
    options.header = buildHeader();
    options.footer = buildFooter();
    return new OvDialog(buildBody(), options);
}

QWidget *ExportOrShareBookDialog::buildHeader()
{
    OvTextOptions options;
    options.fontSize = 17;
    options.fontWeight = 700;
    options.color = colors().text33;
    options.textAlign = Qt::AlignHCenter;
    options.padding = QMargins(16, 18, 16, 8);
    return new OvText(m_shareMode ? QStringLiteral("请选择分享项") : QStringLiteral("请选择导出项"), options);
}

QWidget *ExportOrShareBookDialog::buildBody()
{
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(16, 10, 16, 10);
    column->setSpacing(10);
    column->addWidget(tickRow(QStringLiteral("正文"), m_textTick, QStringLiteral("exportTextRow")));
    column->addWidget(tickRow(QStringLiteral("作品相关"), m_notesTick, QStringLiteral("exportNotesRow")));
    return body;
}

QWidget *ExportOrShareBookDialog::buildFooter()
{
    const OvBaseTheme c = colors();
    QPointer<ExportOrShareBookDialog> self(this);
    // Both handlers go through the guarded pointer. Each confirm press hands its task to m_action,
    // including the finished one of a refused press, which a later press replaces.
    return OvDialogFooter::twoButtons(
        c, 0.5,
        [self] {
            if (self)
                DialogUtils::close(self);
        },
        QStringLiteral("确定"), c.text33,
        [self] {
            if (self)
                self->m_action.start(self->onConfirm());
        });
}
