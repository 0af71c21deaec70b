#include "pages/book_page/tag_logic.h"

#include <algorithm>
#include <utility>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QLoggingCategory>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>

#include "core/helper/article_helper.h"
#include "core/helper/article_save_queue.h"
#include "core/helper/article_save_status.h"
#include "core/services/keyboard_utils.h"
#include "core/setting/setting_utils.h"
#include "core/ui/ui_bridge.h"
#include "core/utils/log_utils.h"
#include "core/utils/string_utils.h"
#include "core/utils/task_utils.h"
#include "pages/book_page/book_logic.h"
#include "pages/book_page/editor_utils.h"
#include "pages/book_page/find_bar_logic.h"
#include "widgets/ov_text_field/ov_find_utils.h"
#include "widgets/ov_text_field/ov_focus_node.h"
#include "widgets/ov_text_field/ov_text_diff.h"
#include "widgets/ov_text_field/ov_text_editing_controller.h"

namespace {

Q_LOGGING_CATEGORY(lcTag, "plumeo.tag")

// Equal texts; shared copies of one string compare without reading it.
bool sameText(const QString &a, const QString &b)
{
    return a.size() == b.size() && (a.constData() == b.constData() || a == b);
}

// Paragraphs longer than twice this are shown in pieces of about this length.
constexpr int pieceLength = 2000;

} // namespace

const QString TagLogic::smartComposeDone = QStringLiteral("智能排版完成");
const QString TagLogic::replaceDone = QStringLiteral("替换完成");
const QString TagLogic::emptyFindOrReplace = QStringLiteral("查找或替换关键字不能为空");
const QString TagLogic::sameFindAndReplace = QStringLiteral("查找与替换关键字不能相同");
const QString TagLogic::nothingToReplace = QStringLiteral("没有可替换的项");
const QString TagLogic::wordsLimitTitle = QStringLiteral("警告：字数超限");
const QString TagLogic::wordsLimitMessage = QStringLiteral(
    "单章节请勿超过12万字！否则可能导致软件崩溃、同步失败等问题，请手动拆分正文到多个章节中，谢谢理解。");
const QString TagLogic::wordsLimitButton = QStringLiteral("我知道了");

// One change of one field: the piece that went and the piece that came at a position, with the selections
// before and after. Undo puts removed back in place of inserted; redo does the opposite. A replacement of every
// occurrence keeps only where the occurrences stood (positions in the text before, ascending) with removed and
// inserted being the find and replace words, so replacing a common word in a long chapter stays small.
struct TagLogic::FieldEdit
{
    Field field;
    int position = 0;
    QString removed;
    QString inserted;
    QList<int> positions;
    int beforeBase = -1;
    int beforeExtent = -1;
    int afterBase = -1;
    int afterExtent = -1;
};

// What the tab knows of one of its fields.
struct TagLogic::FieldState
{
    Field field;
    OvTextEditingController *controller = nullptr;
    OvFocusNode *focusNode = nullptr;
    // The value last seen with no composition open: the text as last saved, and the selection since.
    OvTextValue committed;
    // The program writes the text: nothing is saved or recorded.
    bool programWrite = false;
    // An undo step writes the text: saved, but not recorded again.
    bool replaying = false;
};

TagLogic::TagLogic(const Article &article, BookLogic *bookLogic)
    : QObject(bookLogic)
    , m_bookLogic(bookLogic)
    , m_article(withUnsaved(article))
    , m_titleController(new OvTextEditingController(m_article.value().name, this))
    , m_textController(new OvTextEditingController(QString(), this))
    , m_titleFocusNode(new OvFocusNode(false, this))
    , m_textFocusNode(new OvFocusNode(true, this))
    , m_title(std::make_unique<FieldState>(FieldState{Field::Title, m_titleController, m_titleFocusNode}))
    , m_text(std::make_unique<FieldState>(FieldState{Field::Text, m_textController, m_textFocusNode}))
{
    // A paragraph of many thousands of characters is shown in pieces, so that a keystroke lays out its own piece;
    // set before the text, the chapter goes into the document in pieces at once.
    m_textController->document()->setUndoRedoEnabled(false);
    m_textController->setPieceLength(pieceLength);
    m_textController->setText(m_article.value().text);
    for (FieldState *s : {m_title.get(), m_text.get()}) {
        // Undo and redo are this tab's steps; the document keeps none of its own.
        s->controller->document()->setUndoRedoEnabled(false);
        s->committed = s->controller->value();
        s->controller->markDiffBase();
        const Field field = s->field;
        connect(s->controller, &OvTextEditingController::valueChanged, this, [this, field] { onValueChanged(field); });
    }
    m_textFocusNode->setTabHandler([this] { insertSymbol(EditorUtils::indent); });
    connect(m_textController, &OvTextEditingController::valueChanged, this, &TagLogic::onTextSelectionChanged);
    connect(m_textFocusNode, &OvFocusNode::focusChanged, this, &TagLogic::onTextSelectionChanged);
    connect(&SettingUtils::isOnlyTextMode().observable(), &ObservableBase::changed, &m_article,
        &Observable<Article>::refresh);
    connect(&ArticleSaveStatus::instance(), &ArticleSaveStatus::changed, this, [this](const QString &id) {
        if (id == articleId())
            Q_EMIT unsavedChanged();
    });
    connect(&ArticleSaveStatus::instance(), &ArticleSaveStatus::partStored, this,
        [this](const QString &id, ArticlePart part) {
            if (id == articleId())
                onStoredAgain(part == ArticlePart::Text);
        });
    QTimer::singleShot(0, this, &TagLogic::checkWordsLimit);
}

TagLogic::~TagLogic() = default;

Article TagLogic::withUnsaved(Article row)
{
    // A tab opened again over a chapter whose save failed shows what the writer typed, not the older stored text,
    // so a new key does not store the older text over it.
    const QString text = ArticleSaveQueue::unsavedText(row.id, ArticlePart::Text);
    const QString title = ArticleSaveQueue::unsavedText(row.id, ArticlePart::Title);
    if (!text.isNull())
        row.text = text;
    if (!title.isNull())
        row.name = title;
    return row;
}

TagLogic::FieldState &TagLogic::state(Field field)
{
    return field == Field::Title ? *m_title : *m_text;
}

const TagLogic::FieldState &TagLogic::state(Field field) const
{
    return field == Field::Title ? *m_title : *m_text;
}

QList<OvInputFilter> TagLogic::inputFilters(bool isTitle) const
{
    // The field hands over the value it last reported, whose selection may be older than the caret the writer
    // has moved since; the tab knows the selection from just before this edit.
    QPointer<TagLogic> self(const_cast<TagLogic *>(this));
    const Field field = isTitle ? Field::Title : Field::Text;
    OvInputFilter format = [self, field, isTitle](const OvTextValue &oldValue, const OvTextValue &newValue) {
        // The title is one line: what a paste brings there has lost its line breaks before this filter.
        const QString pasted = self && !isTitle ? self->state(field).controller->pastedText() : QString();
        if (self && sameText(self->state(field).committed.text, oldValue.text))
            return EditorUtils::format(self->state(field).committed, newValue, isTitle, pasted);
        return EditorUtils::format(oldValue, newValue, isTitle, pasted);
    };
    if (!isTitle)
        return {format};
    return {OvInputFilters::singleLine(), format, OvInputFilters::maxLength(titleMaxLength)};
}

OvTextValue TagLogic::titleRules(const OvTextValue &oldValue, OvTextValue value) const
{
    value = OvInputFilters::singleLine()(oldValue, value);
    return OvInputFilters::maxLength(titleMaxLength)(oldValue, value);
}

// ---- committed changes: save and record ----

void TagLogic::onValueChanged(Field field)
{
    FieldState &s = state(field);
    if (s.controller->isComposing())
        return;
    OvTextValue now = s.controller->value();
    if (sameText(now.text, s.committed.text)) {
        s.committed = std::move(now);
        s.controller->markDiffBase();
        return;
    }
    const OvTextValue before = std::exchange(s.committed, now);
    if (!s.programWrite && !s.replaying)
        recordTyped(field, before, now);
    // The next step is found from here.
    s.controller->markDiffBase();
    if (s.programWrite)
        return;
    if (field == Field::Text)
        TaskUtils::fireAndForget(saveText(now.text), QStringLiteral("save of the chapter text"));
    else
        TaskUtils::fireAndForget(saveTitle(now.text), QStringLiteral("save of the chapter title"));
    refreshFindCount();
}

std::shared_ptr<const TagLogic::FieldEdit> TagLogic::makeEdit(Field field, const OvTextValue &before,
    const OvTextValue &after, const std::optional<OvChangedRange> &changed, const QString &inserted, int insertedAt)
{
    // With the changed range known only its inside is compared; the result is the same.
    const qsizetype prefix = changed ? OvTextDiff::commonPrefixFrom(before.text, after.text, changed->from)
                                     : OvTextDiff::commonPrefix(before.text, after.text);
    const qsizetype limit = qMin(before.text.size(), after.text.size()) - prefix;
    const qsizetype suffix = changed
        ? OvTextDiff::commonSuffixFrom(before.text, after.text, after.text.size() - changed->to, limit)
        : OvTextDiff::commonSuffix(before.text, after.text, limit);
    auto edit = std::make_shared<FieldEdit>();
    edit->field = field;
    edit->position = int(prefix);
    edit->removed = before.text.mid(prefix, before.text.size() - prefix - suffix);
    const qsizetype added = after.text.size() - prefix - suffix;
    if (!inserted.isEmpty() && insertedAt == prefix && inserted.size() == added)
        edit->inserted = inserted;
    else
        edit->inserted = after.text.mid(prefix, added);
    edit->beforeBase = before.base;
    edit->beforeExtent = before.extent;
    edit->afterBase = after.base;
    edit->afterExtent = after.extent;
    return edit;
}

std::shared_ptr<const TagLogic::FieldEdit> TagLogic::editOf(Field field, const OvTextValue &after) const
{
    return makeEdit(field, state(field).committed, after);
}

void TagLogic::recordTyped(Field field, const OvTextValue &before, const OvTextValue &after)
{
    const OvTextEditingController *controller = state(field).controller;
    // A paste of millions of characters is kept once, as the field took it, rather than copied out of the text.
    const OvTextEditingController::Insertion &insertion = controller->lastInsertion();
    const bool current = after.text.constData() == controller->text().constData();
    std::shared_ptr<const FieldEdit> shared = makeEdit(field, before, after, controller->changedSince(before.text),
        current ? insertion.text : QString(), insertion.position);
    m_undoUtils.record(
        [this, shared] {
            applyEdit(*shared, true);
            state(shared->field).focusNode->requestFocus();
        },
        [this, shared] {
            applyEdit(*shared, false);
            state(shared->field).focusNode->requestFocus();
        });
}

namespace {

// The text with every occurrence at the positions (ascending, in the text as it is) of from put as to; none when
// one of them no longer holds from.
std::optional<QString> replacedAt(
    const QString &text, const QList<int> &positions, const QString &from, const QString &to, int shift)
{
    QString out;
    out.reserve(text.size() + positions.size() * (to.size() - from.size()));
    qsizetype last = 0;
    for (qsizetype i = 0; i < positions.size(); ++i) {
        const qsizetype at = positions.at(i) + i * shift;
        if (at < last || at + from.size() > text.size() || QStringView(text).sliced(at, from.size()) != from)
            return std::nullopt;
        out += QStringView(text).sliced(last, at - last);
        out += to;
        last = at + from.size();
    }
    out += QStringView(text).sliced(last);
    return out;
}

} // namespace

void TagLogic::applyEdit(const FieldEdit &edit, bool forward)
{
    FieldState &s = state(edit.field);
    const QString &from = forward ? edit.removed : edit.inserted;
    const QString &to = forward ? edit.inserted : edit.removed;
    const QString &current = s.controller->text();
    OvTextValue value;
    if (!edit.positions.isEmpty()) {
        // Undo finds each occurrence moved by the length change of those before it.
        const int shift = forward ? 0 : int(edit.inserted.size() - edit.removed.size());
        std::optional<QString> text = replacedAt(current, edit.positions, from, to, shift);
        if (!text) {
            qCInfo(lcTag) << "undo step skipped: the field changed since it was recorded";
            return;
        }
        value.text = std::move(*text);
    } else {
        if (edit.position + from.size() > current.size()
            || QStringView(current).sliced(edit.position, from.size()) != QStringView(from)) {
            // The field was written from elsewhere since (a rename of the chapter): this step no longer fits.
            qCInfo(lcTag) << "undo step skipped: the field changed since it was recorded";
            return;
        }
        value.text = current;
        value.text.replace(edit.position, from.size(), to);
    }
    value.base = forward ? edit.afterBase : edit.beforeBase;
    value.extent = forward ? edit.afterExtent : edit.beforeExtent;
    s.replaying = true;
    s.controller->setValue(value, OvTextEditingController::Origin::User);
    s.replaying = false;
}

std::shared_ptr<const TagLogic::FieldEdit> TagLogic::replaceAllEditOf(
    Field field, const QString &find, const QString &replace) const
{
    const QList<FindBean> matches = matchesNow(field, find);
    if (matches.isEmpty())
        return nullptr;
    auto edit = std::make_shared<FieldEdit>();
    edit->field = field;
    edit->removed = find;
    edit->inserted = replace;
    edit->positions.reserve(matches.size());
    for (const FindBean &match : matches)
        edit->positions << match.start;
    const OvTextValue &before = state(field).committed;
    edit->beforeBase = before.base;
    edit->beforeExtent = before.extent;
    // The writer's selection stays on the text it was on: moved by the replacements before it, and from inside an
    // occurrence to the end of what replaced it.
    const auto moved = [&](int position) {
        if (position < 0)
            return position;
        const int growth = int(replace.size() - find.size());
        int shift = 0;
        for (const FindBean &match : matches) {
            if (match.start >= position)
                break;
            shift += growth;
            if (match.end > position)
                return match.start + int(replace.size()) + shift - growth;
        }
        return position + shift;
    };
    edit->afterBase = moved(before.base);
    edit->afterExtent = moved(before.extent);
    return edit;
}

void TagLogic::addStep(QList<std::shared_ptr<const FieldEdit>> edits, bool focus)
{
    m_undoUtils.add(
        [this, edits, focus] {
            for (const auto &edit : edits)
                applyEdit(*edit, true);
            if (focus)
                state(edits.front()->field).focusNode->requestFocus();
        },
        [this, edits, focus] {
            for (auto it = edits.crbegin(); it != edits.crend(); ++it)
                applyEdit(**it, false);
            if (focus)
                state(edits.front()->field).focusNode->requestFocus();
        });
}

void TagLogic::programWrite(Field field, const QString &text)
{
    FieldState &s = state(field);
    s.programWrite = true;
    s.controller->setText(text, OvTextEditingController::Origin::Program);
    s.programWrite = false;
    s.committed = s.controller->value();
    s.controller->markDiffBase();
    // Not an edit of the writer's, but the counter follows the new text all the same.
    refreshFindCount();
}

// ---- program-made edits ----

void TagLogic::setText(const OvTextValue &value)
{
    commitComposition();
    if (sameText(value.text, m_textController->text()))
        return;
    addStep({editOf(Field::Text, value)}, true);
}

void TagLogic::setTitle(const OvTextValue &value)
{
    commitComposition();
    const OvTextValue fitted = titleRules(m_title->committed, value);
    if (sameText(fitted.text, m_titleController->text()))
        return;
    addStep({editOf(Field::Title, fitted)}, true);
}

void TagLogic::setTitleAndText(const OvTextValue &titleValue, const OvTextValue &textValue)
{
    commitComposition();
    const OvTextValue title = titleRules(m_title->committed, titleValue);
    QList<std::shared_ptr<const FieldEdit>> edits;
    if (!sameText(title.text, m_titleController->text()))
        edits << editOf(Field::Title, title);
    if (!sameText(textValue.text, m_textController->text()))
        edits << editOf(Field::Text, textValue);
    if (!edits.isEmpty())
        addStep(std::move(edits), false);
}

void TagLogic::insertSymbol(const QString &text)
{
    if (m_titleFocusNode->hasFocus()) {
        const OvTextValue current = m_titleController->value();
        setTitle(
            EditorUtils::checkTwinSymbol(text, current, false).value_or(EditorUtils::buildNewValue(current, text)));
    } else if (m_textFocusNode->hasFocus()) {
        const OvTextValue current = m_textController->value();
        setText(EditorUtils::checkTwinSymbol(text, current, false).value_or(EditorUtils::buildNewValue(current, text)));
    }
}

void TagLogic::undo()
{
    commitComposition();
    m_undoUtils.undo();
}

void TagLogic::redo()
{
    commitComposition();
    m_undoUtils.redo();
}

void TagLogic::smartCompose()
{
    LogUtils::startTime();
    commitComposition();
    setText(OvTextValue{EditorUtils::smartCompose(m_textController->text())});
    UiBridge::toast(smartComposeDone);
    LogUtils::endTime();
}

void TagLogic::commitComposition()
{
    for (FieldState *s : {m_title.get(), m_text.get()}) {
        OvTextEditingController *c = s->controller;
        // A paste still going in is a step of its own before the tab's write, as a composition is.
        c->finishWriting();
        if (!c->isComposing())
            continue;
        QPlainTextEdit *view = c->view();
        // The platform's input method writes its own composition when the field is where it types.
        if (view && view->hasFocus())
            QGuiApplication::inputMethod()->commit();
        if (!c->isComposing() || !view)
            continue;
        const QTextBlock block = view->textCursor().block();
        const QString preedit = block.isValid() ? block.layout()->preeditAreaText() : QString();
        QInputMethodEvent event;
        event.setCommitString(preedit);
        QCoreApplication::sendEvent(view, &event);
        if (view->hasFocus())
            QGuiApplication::inputMethod()->reset();
    }
}

// ---- rows from elsewhere ----

void TagLogic::takeOver(const Article &row)
{
    commitComposition();
    m_article.set(row);
    // A program write: not reported as an edit, and no step recorded before it fits the new text.
    if (m_titleController->text() != row.name)
        programWrite(Field::Title, row.name);
    if (m_textController->text() != row.text)
        programWrite(Field::Text, row.text);
    m_undoUtils.clear();
    Q_EMIT historyReset();
}

void TagLogic::onStoredRowChanged(const Article &row)
{
    if (row.id == articleId())
        TaskUtils::fireAndForget(takeStoredName(), QStringLiteral("name of the open chapter"));
}

QCoro::Task<> TagLogic::takeStoredName()
{
    // The event may be older than the tab's own saves: the stored row, read after them, decides.
    QPointer<TagLogic> self(this);
    const std::optional<Article> stored = co_await ArticleHelper::queryWithoutText(articleId());
    if (!self || !stored || !m_titlesInFlight.isEmpty() || m_titleController->isComposing())
        co_return;
    if (stored->name != m_titleController->text())
        programWrite(Field::Title, stored->name);
}

// ---- saving ----

QCoro::Task<> TagLogic::saveText(QString text)
{
    QPointer<TagLogic> self(this);
    const QString id = articleId();
    const quint64 generation = ++m_rereadIssued;
    try {
        co_await ArticleHelper::updateText(id, std::move(text));
    } catch (...) {
        if (self)
            m_failedTextReread = std::max(m_failedTextReread, generation);
        throw;
    }
    if (!self)
        co_return;
    if (m_failedTextReread < generation)
        m_failedTextReread = 0;
    co_await showStoredRow(id, generation);
    if (self)
        checkWordsLimit();
}

QCoro::Task<> TagLogic::saveTitle(QString title)
{
    QPointer<TagLogic> self(this);
    const QString id = articleId();
    const quint64 generation = ++m_rereadIssued;
    m_titlesInFlight << title;
    try {
        co_await ArticleHelper::saveTitle(id, title);
    } catch (...) {
        if (self) {
            m_titlesInFlight.removeOne(title);
            m_failedTitleReread = std::max(m_failedTitleReread, generation);
        }
        throw;
    }
    if (!self)
        co_return;
    m_titlesInFlight.removeOne(title);
    if (m_failedTitleReread < generation)
        m_failedTitleReread = 0;
    co_await showStoredRow(id, generation);
}

void TagLogic::onStoredAgain(bool text)
{
    const quint64 generation = std::exchange(text ? m_failedTextReread : m_failedTitleReread, 0);
    if (generation > 0)
        TaskUtils::fireAndForget(showStoredAgain(generation, text), QStringLiteral("row of a chapter saved again"));
}

QCoro::Task<> TagLogic::showStoredAgain(quint64 generation, bool text)
{
    QPointer<TagLogic> self(this);
    co_await showStoredRow(articleId(), generation);
    if (self && text)
        checkWordsLimit();
}

QCoro::Task<> TagLogic::showStoredRow(QString id, quint64 generation)
{
    // The stored text is never read back: it is the body this tab committed last, or a newer one of it still on
    // its way, whose own re-read follows.
    QPointer<TagLogic> self(this);
    std::optional<Article> stored = co_await ArticleHelper::queryWithoutText(id);
    if (!self || !stored || generation < m_rereadApplied)
        co_return;
    m_rereadApplied = generation;
    stored->text = m_text->committed.text;
    m_article.setForced(*stored);
}

bool TagLogic::isUnsaved() const
{
    return ArticleSaveStatus::instance().isUnsaved(articleId());
}

QCoro::Task<> TagLogic::waitForSaves()
{
    co_await ArticleHelper::waitForSaves(articleId());
}

void TagLogic::checkWordsLimit()
{
    if (m_wordsLimitWarned)
        return;
    if (articleRow().getWordsNumBySetting(SettingUtils::isOnlyTextMode().getValue()) <= wordsLimit)
        return;
    m_wordsLimitWarned = true;
    TaskUtils::fireAndForget(warnWordsLimit(), QStringLiteral("word-limit warning"));
}

QCoro::Task<> TagLogic::warnWordsLimit()
{
    // The warning takes the keyboard while it is open and gives it back to the field when it closes: the writer who
    // crossed the limit mid-sentence types on where they were.
    co_await UiBridge::instance().showMessage(wordsLimitTitle, wordsLimitMessage, wordsLimitButton, true);
}

// ---- showing, selection ----

void TagLogic::onShow()
{
    FindBarLogic *bar = m_bookLogic ? m_bookLogic->findBarLogic() : nullptr;
    if (bar && bar->isVisible().value())
        find(bar->findText().value());
    if (m_lastFocusNode && m_wasKeyboardShown) {
        m_lastFocusNode->requestFocus();
        KeyboardUtils::showKeyboard();
    }
}

void TagLogic::onHide()
{
    m_wasKeyboardShown = KeyboardUtils::isShow();
    if (m_titleFocusNode->hasFocus())
        m_lastFocusNode = m_titleFocusNode;
    else if (m_textFocusNode->hasFocus())
        m_lastFocusNode = m_textFocusNode;
    else
        m_lastFocusNode = nullptr;
}

void TagLogic::scrollToBottom()
{
    Q_EMIT scrollToBottomRequested();
}

void TagLogic::onTextSelectionChanged()
{
    const OvTextValue value = m_textController->value();
    if (!m_textFocusNode->hasFocus() || !value.hasSelection() || value.start() >= value.end()) {
        ++m_selectionGeneration;
        m_selectWordsBean.set(std::nullopt);
        return;
    }
    QTimer::singleShot(selectionCountDelayMs, this, [this, value] {
        const OvTextValue now = m_textController->value();
        if (now.start() != value.start() || now.end() != value.end() || !sameText(now.text, value.text))
            return;
        TaskUtils::fireAndForget(
            countSelection(value.text.mid(value.start(), value.end() - value.start()), m_selectionGeneration),
            QStringLiteral("selection count"));
    });
}

QCoro::Task<> TagLogic::countSelection(QString text, quint64 generation)
{
    QPointer<TagLogic> self(this);
    const WordsBean bean = co_await StringUtils::countWords(std::move(text));
    // A selection emptied meanwhile shows the chapter's count alone.
    if (self && generation == m_selectionGeneration)
        m_selectWordsBean.set(bean);
}

QString TagLogic::getWordsNumShow() const
{
    const bool onlyText = SettingUtils::isOnlyTextMode().getValue();
    const QString total = QString::number(articleRow().getWordsNumBySetting(onlyText)) + QStringLiteral("字");
    if (const std::optional<WordsBean> &bean = m_selectWordsBean.value())
        return QString::number(bean->getWordsNum(onlyText)) + QStringLiteral("字 / ") + total;
    return total;
}

// ---- find and replace ----

QString TagLogic::findCounterText() const
{
    return QString::number(m_findIndex.value() + 1) + u'/' + QString::number(m_findCount.value());
}

QList<FindBean> TagLogic::findList() const
{
    return m_titleController->findBeans() + m_textController->findBeans();
}

int TagLogic::titleFindCount() const
{
    return int(m_titleController->findBeans().size());
}

void TagLogic::find(const QString &word)
{
    m_titleController->find(word);
    m_textController->find(word);
    QTimer::singleShot(findCountDelayMs, this, [this] {
        m_findCount.set(int(findList().size()));
        m_findIndex.set(-1);
        findNext();
    });
}

void TagLogic::findNext()
{
    const int count = int(findList().size());
    if (count == 0)
        return;
    const int index = m_findIndex.value();
    setFindIndex(index < 0 || index >= count - 1 ? 0 : index + 1);
}

void TagLogic::findPrev()
{
    const int count = int(findList().size());
    if (count == 0)
        return;
    const int index = m_findIndex.value();
    if (index < 0 || index >= count)
        setFindIndex(0);
    else
        setFindIndex(index == 0 ? count - 1 : index - 1);
}

void TagLogic::setFindIndex(int index, bool isScroll)
{
    const QList<FindBean> list = findList();
    const int inTitle = titleFindCount();
    if (index < 0 || index >= list.size()) {
        m_titleController->setFindIndex(-1);
        m_textController->setFindIndex(-1);
        m_findIndex.set(-1);
        return;
    }
    const bool title = index < inTitle;
    m_titleController->setFindIndex(title ? index : -1);
    m_textController->setFindIndex(title ? -1 : index - inTitle);
    m_findIndex.set(index);
    if (isScroll)
        Q_EMIT revealRequested(title, list.at(index).start);
}

void TagLogic::refreshFindCount()
{
    QTimer::singleShot(findCountDelayMs, this, [this] {
        const int count = int(findList().size());
        m_findCount.set(count);
        // A current match the text no longer has: the first one is current, or none when none is left.
        if (m_findIndex.value() >= count)
            setFindIndex(count == 0 ? -1 : 0, false);
    });
}

void TagLogic::focusTextAfterFind()
{
    const int index = m_findIndex.value() - titleFindCount();
    const QList<FindBean> &body = m_textController->findBeans();
    if (index >= 0 && index < body.size()) {
        m_textController->setSelection(body.at(index).end, body.at(index).end);
    } else if (const OvTextValue now = m_textController->value(); now.hasSelection()) {
        // The view went from match to match meanwhile: the caret placed again is shown again.
        m_textController->setSelection(now.base, now.extent);
    }
    m_textFocusNode->requestFocus();
}

QList<FindBean> TagLogic::matchesNow(Field field, const QString &find) const
{
    return OvFindUtils::findAll(state(field).controller->text(), find);
}

bool TagLogic::checkReplaceTexts(const QString &find, const QString &replace)
{
    if (find.isEmpty() || replace.isEmpty()) {
        UiBridge::toast(emptyFindOrReplace);
        return false;
    }
    if (find == replace) {
        UiBridge::toast(sameFindAndReplace);
        return false;
    }
    return true;
}

bool TagLogic::replaceSingle(const QString &find, const QString &replace)
{
    if (!checkReplaceTexts(find, replace))
        return false;
    commitComposition();
    // The matches of the text as it is now, not as it was last drawn.
    const QList<FindBean> title = matchesNow(Field::Title, find);
    const QList<FindBean> body = matchesNow(Field::Text, find);
    const int count = int(title.size() + body.size());
    if (count == 0) {
        UiBridge::toast(nothingToReplace);
        return false;
    }
    const int index = m_findIndex.value();
    if (index < 0 || index >= count)
        return false;
    const bool inTitle = index < title.size();
    const FindBean bean = inTitle ? title.at(index) : body.at(index - title.size());
    Q_EMIT revealRequested(inTitle, bean.start);

    OvTextValue value;
    value.text = state(inTitle ? Field::Title : Field::Text).controller->text();
    value.text.replace(bean.start, bean.end - bean.start, replace);
    value.base = bean.start;
    value.extent = bean.start + int(replace.size());
    if (inTitle)
        setTitle(value);
    else
        setText(value);

    if (m_titleController->findText() != find || m_textController->findText() != find) {
        m_titleController->find(find);
        m_textController->find(find);
    }
    // The next match after the inserted text becomes current; after the last one, the first.
    const QList<FindBean> titleAfter = matchesNow(Field::Title, find);
    const QList<FindBean> bodyAfter = matchesNow(Field::Text, find);
    const int total = int(titleAfter.size() + bodyAfter.size());
    const int after = bean.start + int(replace.size());
    int next = -1;
    if (total > 0) {
        next = 0;
        const QList<FindBean> &same = inTitle ? titleAfter : bodyAfter;
        const int offset = inTitle ? 0 : int(titleAfter.size());
        bool found = false;
        for (qsizetype i = 0; i < same.size(); ++i) {
            if (same.at(i).start >= after) {
                next = offset + int(i);
                found = true;
                break;
            }
        }
        if (!found && inTitle && !bodyAfter.isEmpty())
            next = int(titleAfter.size());
    }
    m_findCount.set(total);
    setFindIndex(next, false);
    return true;
}

bool TagLogic::replaceArticle(const QString &find, const QString &replace)
{
    if (!checkReplaceTexts(find, replace))
        return false;
    commitComposition();
    if (matchesNow(Field::Title, find).isEmpty() && matchesNow(Field::Text, find).isEmpty()) {
        UiBridge::toast(nothingToReplace);
        return false;
    }
    // One step for both fields; the body's holds where the matches were, not the text around them.
    QList<std::shared_ptr<const FieldEdit>> edits;
    const OvTextValue title
        = titleRules(m_title->committed, OvTextValue{QString(m_titleController->text()).replace(find, replace)});
    if (!sameText(title.text, m_titleController->text()))
        edits << editOf(Field::Title, title);
    if (std::shared_ptr<const FieldEdit> body = replaceAllEditOf(Field::Text, find, replace))
        edits << body;
    if (!edits.isEmpty())
        addStep(std::move(edits), false);
    this->find(find);
    UiBridge::toast(replaceDone);
    return true;
}

QCoro::Task<bool> TagLogic::replaceWithBook(QString find, QString replace)
{
    if (!m_bookLogic)
        co_return false;
    co_return co_await m_bookLogic->replaceWithBook(std::move(find), std::move(replace));
}
