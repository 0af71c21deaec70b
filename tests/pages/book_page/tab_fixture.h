#pragma once

#include <functional>
#include <memory>

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "core/database/article/article.h"
#include "core/helper/article_save_queue.h"
#include "pages/book_fixture.h"
#include "pages/book_page/tag_field_binding.h"
#include "pages/book_page/tag_logic.h"
#include "widgets/ov_text_field/ov_plain_text_edit.h"
#include "widgets/ov_text_field/ov_text_editing_controller.h"
#include "widgets/ov_text_field/ov_text_field.h"

// The small book open with its first chapter in a tab, shown by a window with the tab's title and body fields
// attached as the editing view attaches them.
struct TabFixture
{
    // How long a check waits for the database under a loaded machine (saves queue behind every other test's work).
    static constexpr int slowWait = 30000;

    explicit TabFixture(const QString &text = QString(), const QString &title = QStringLiteral("第一章"))
        : TabFixture(text, title, true, {})
    { }

    // Over the database open already (a sync fixture's); prepare runs once the chapter holds text and title, before
    // its tab opens.
    TabFixture(const QString &text, const QString &title, const std::function<void(BookFixture &)> &prepare)
        : TabFixture(text, title, false, prepare)
    { }

    TabFixture(
        const QString &text, const QString &title, bool ownDatabase, const std::function<void(BookFixture &)> &prepare)
        : book(ownDatabase)
    {
        Article chapter = book.small.chapters.first();
        await(ArticleHelper::updateText(chapter.id, text));
        await(ArticleHelper::updateTitle(chapter.id, title));
        if (prepare)
            prepare(book);
        chapter = *await(ArticleHelper::queryById(chapter.id));
        book.logic->openTabPage(chapter, true);
        tab = book.logic->curTagLogic().value();
        auto *layout = new QVBoxLayout(&window);
        titleField = new OvTextField(tab->titleController(), &window);
        bodyField = new OvTextField(tab->textController(), &window);
        TagFieldBinding::bind(titleField, tab, true);
        TagFieldBinding::bind(bodyField, tab, false);
        layout->addWidget(titleField);
        layout->addWidget(bodyField, 1);
        window.resize(480, 360);
        window.show();
        QApplication::setActiveWindow(&window);
    }

    ~TabFixture()
    {
        await(ArticleHelper::flushPendingSaves());
        BookFixture::settle();
    }

    OvPlainTextEdit *body() const { return bodyField->edit(); }
    OvPlainTextEdit *title() const { return titleField->edit(); }
    // The chapter's, also once its tab is closed.
    QString id() const { return book.small.chapters.first().id; }

    // Focus in the body with the caret at position (the end by default).
    void caretInBody(int position = -1)
    {
        body()->setFocus();
        QTRY_VERIFY(body()->hasFocus());
        const int at = position < 0 ? int(tab->textController()->text().size()) : position;
        tab->textController()->setSelection(at, at);
    }

    void caretInTitle(int position = -1)
    {
        title()->setFocus();
        QTRY_VERIFY(title()->hasFocus());
        const int at = position < 0 ? int(tab->titleController()->text().size()) : position;
        tab->titleController()->setSelection(at, at);
    }

    std::optional<Article> stored() const { return BookFixture::stored<Article>(id()); }
    // The stored text once every text save issued so far is done. Without the wait a check could see the text the
    // chapter had before the edits and pass while the saves are still on their way.
    QString storedText() const
    {
        await(ArticleHelper::waitForSaves(id()));
        return stored() ? stored()->text : QStringLiteral("<missing>");
    }
    QString storedName() const { return stored() ? stored()->name : QStringLiteral("<missing>"); }

    // Types each character as one key press, as a keyboard layout that has it would.
    static void type(QWidget *target, const QString &text)
    {
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(target, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(target, &release);
        }
    }

    static void preedit(QWidget *target, const QString &text)
    {
        QList<QInputMethodEvent::Attribute> attributes;
        attributes << QInputMethodEvent::Attribute(QInputMethodEvent::Cursor, int(text.size()), 1, QVariant());
        QInputMethodEvent event(text, attributes);
        QApplication::sendEvent(target, &event);
    }

    static void commit(QWidget *target, const QString &text)
    {
        QInputMethodEvent event;
        event.setCommitString(text);
        QApplication::sendEvent(target, &event);
    }

    BookFixture book;
    QWidget window;
    TagLogic *tab = nullptr;
    OvTextField *titleField = nullptr;
    OvTextField *bodyField = nullptr;
};
