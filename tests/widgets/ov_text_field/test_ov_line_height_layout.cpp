#include "test_ov_line_height_layout.h"

#include <memory>

#include <QApplication>
#include <QInputMethodEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include "widgets/ov_text_field/ov_find_highlighter.h"
#include "widgets/ov_text_field/ov_line_height_layout.h"
#include "widgets/ov_text_field/ov_plain_text_edit.h"
#include "widgets/ov_text_field/ov_text_editing_controller.h"

namespace {

constexpr qreal pitch = 30;

// A long paragraph that wraps, an empty one, a short one and another wrapped one.
QString sampleText()
{
    const QString wrapped = QString(QStringLiteral("　　夜色沉沉，江面上只剩一盏孤灯随波起伏。")).repeated(4);
    return wrapped + QStringLiteral("\n\n短句。\n") + wrapped;
}

struct Fixture
{
    std::unique_ptr<OvTextEditingController> controller;
    std::unique_ptr<OvPlainTextEdit> edit;

    explicit Fixture(const QString &text, QSize size = QSize(300, 400))
        : controller(std::make_unique<OvTextEditingController>(text))
        , edit(std::make_unique<OvPlainTextEdit>())
    {
        edit->setController(controller.get());
        QFont font(QStringLiteral("Noto Sans CJK SC"));
        font.setPixelSize(16);
        edit->setFont(font);
        controller->layout()->setLineHeight(pitch);
        edit->resize(size);
        edit->show();
        QVERIFY(QTest::qWaitForWindowExposed(edit.get()));
    }

    QTextCursor cursorAt(int position) const
    {
        QTextCursor c(controller->document());
        c.setPosition(position);
        return c;
    }
};

// Adds up the region of the paint events a widget receives.
class PaintSpy final : public QObject
{
public:
    explicit PaintSpy(QWidget *target) { target->installEventFilter(this); }
    QRegion painted;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent *>(event)->region();
        return false;
    }
};

} // namespace

void TestOvLineHeightLayout::linesStandOnePitchApartAcrossParagraphs()
{
    Fixture f(sampleText());
    auto *layout = f.controller->layout();
    QList<qreal> tops;
    int lines = 0;
    for (QTextBlock block = f.controller->document()->firstBlock(); block.isValid(); block = block.next()) {
        const QRectF rect = layout->blockBoundingRect(block);
        const int count = block.layout()->lineCount();
        QCOMPARE(rect.height(), count * pitch);
        for (int i = 0; i < count; ++i) {
            const int position = block.position() + block.layout()->lineAt(i).textStart();
            tops << f.edit->lineRect(position).top();
            // The glyph box sits at the bottom of its pitch, so the caret ends where the pitch ends.
            const QRect caret = f.edit->cursorRect(f.cursorAt(position));
            QVERIFY2(qAbs(caret.bottom() + 1 - (tops.last() + pitch)) <= 1, qPrintable(QString::number(position)));
        }
        lines += count;
    }
    QVERIFY2(lines >= 8, "the sample must wrap");
    for (int i = 1; i < tops.size(); ++i)
        QCOMPARE(tops[i] - tops[i - 1], pitch);
}

void TestOvLineHeightLayout::caretRectAndHitTestRoundTrip()
{
    Fixture f(sampleText());
    const int length = int(f.controller->text().size());
    for (int position = 0; position <= length; ++position) {
        const QRect caret = f.edit->cursorRect(f.cursorAt(position));
        const int hit = f.edit->cursorForPosition(caret.center()).position();
        QVERIFY2(hit == position, qPrintable(QStringLiteral("%1 -> %2").arg(position).arg(hit)));
    }
}

void TestOvLineHeightLayout::clickBetweenLinesLandsOnTheLineBelow()
{
    Fixture f(sampleText());
    const QTextBlock block = f.controller->document()->firstBlock();
    const QTextLine second = block.layout()->lineAt(1);
    const int target = block.position() + second.textStart() + 5;
    const QRect caret = f.edit->cursorRect(f.cursorAt(target));
    const QRectF row = f.edit->lineRect(target);
    QVERIFY(caret.top() > row.top() + 3); // there is room above the glyphs
    const QPoint inGap(caret.left() + 2, int(row.top()) + 2);
    QTest::mouseClick(f.edit->viewport(), Qt::LeftButton, {}, inGap);
    QCOMPARE(f.edit->textCursor().position(), target);
}

void TestOvLineHeightLayout::revealCentresADistantLine()
{
    QStringList paragraphs;
    for (int i = 0; i < 3000; ++i)
        paragraphs << QStringLiteral("第%1段，风过竹林。").arg(i);
    Fixture f(paragraphs.join(u'\n'));
    const int position = int(f.controller->text().indexOf(QStringLiteral("第2500段")));
    f.edit->revealPosition(position, 0.5);
    const QRectF row = f.edit->lineRect(position);
    const qreal middle = f.edit->viewport()->height() / 2.0;
    QVERIFY2(qAbs(row.center().y() - middle) <= pitch, qPrintable(QString::number(row.center().y())));
    const QRect caret = f.edit->cursorRect(f.cursorAt(position));
    QCOMPARE(f.edit->cursorForPosition(caret.center()).position(), position);
}

void TestOvLineHeightLayout::anEditLaysOutAndRepaintsOnlyItsParagraph_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("input method commit") << QStringLiteral("commit");
    QTest::newRow("commit with find marks") << QStringLiteral("marks");
    QTest::newRow("composition") << QStringLiteral("compose");
    QTest::newRow("key") << QStringLiteral("key");
    QTest::newRow("backspace") << QStringLiteral("backspace");
}

// A keystroke inside the first paragraph must leave the layout of the later ones alone and repaint no more than
// the lines of its own paragraph (each commit of an input method used to lay out and repaint the whole view).
void TestOvLineHeightLayout::anEditLaysOutAndRepaintsOnlyItsParagraph()
{
    QFETCH(QString, how);
    // The first paragraph's last line has room for the few characters typed, so no line is added.
    const QString sentence = QStringLiteral("　　夜色沉沉，江面上只剩一盏孤灯随波起伏。");
    Fixture f(sentence + sentence + QStringLiteral("\n\n短句。\n") + sentence.repeated(4));
    QTextDocument *document = f.controller->document();
    const QTextBlock first = document->firstBlock();
    const QTextBlock last = document->lastBlock();
    f.edit->setFocus();
    f.controller->setSelection(4, 4);
    f.edit->viewport()->repaint();
    QVERIFY(last.layout()->lineCount() > 1);
    const qreal firstBottom = f.edit->lineRect(first.position() + first.length() - 1).bottom();
    const QRectF lastRect = f.edit->lineRect(last.position());
    QVERIFY(lastRect.top() < f.edit->viewport()->height());
    const int lines = first.layout()->lineCount();

    if (how == QLatin1String("marks")) {
        // Marks in every paragraph: those after the caret all move in the text, but only its own paragraph's on
        // screen.
        new OvFindHighlighter(f.edit.get());
        f.controller->find(QStringLiteral("。"));
        f.edit->viewport()->repaint();
        QCOMPARE(f.edit->findMarks().size(), 7);
    }
    PaintSpy spy(f.edit->viewport());
    if (how == QLatin1String("commit") || how == QLatin1String("marks")) {
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("月"));
        QApplication::sendEvent(f.edit.get(), &commit);
    } else if (how == QLatin1String("compose")) {
        QInputMethodEvent preedit(QStringLiteral("yue"), {});
        QApplication::sendEvent(f.edit.get(), &preedit);
    } else if (how == QLatin1String("key")) {
        QTest::keyClick(f.edit.get(), Qt::Key_A);
    } else {
        QTest::keyClick(f.edit.get(), Qt::Key_Backspace);
    }
    // The later paragraph kept its lines (a paragraph to be laid out again has none until it is asked for).
    QVERIFY(last.layout()->lineCount() > 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    QVERIFY(!spy.painted.isEmpty());
    QCOMPARE(first.layout()->lineCount(), lines); // the edit did not add a line, so nothing else moved
    QVERIFY2(!spy.painted.intersects(lastRect.adjusted(0, 1, 0, 0).toAlignedRect()),
        qPrintable(QStringLiteral("painted %1 px high").arg(spy.painted.boundingRect().height())));
    QVERIFY(spy.painted.boundingRect().bottom() <= firstBottom + 1);
}

// A paragraph that gains a line moves itself and what follows it, never what stands above it.
void TestOvLineHeightLayout::aParagraphThatGainsALineRepaintsFromItselfDown()
{
    const QString sentence = QStringLiteral("　　夜色沉沉，江面上只剩一盏孤灯随波起伏。");
    Fixture f(sentence + sentence + QStringLiteral("\n短句。\n") + sentence.repeated(4));
    QTextDocument *document = f.controller->document();
    const QTextBlock first = document->firstBlock();
    const QTextBlock second = first.next();
    f.edit->setFocus();
    const int end = second.position() + second.length() - 1;
    f.controller->setSelection(end, end);
    f.edit->viewport()->repaint();
    QCOMPARE(second.layout()->lineCount(), 1);
    const qreal firstBottom = f.edit->lineRect(first.position() + first.length() - 1).bottom();
    const qreal secondTop = f.edit->lineRect(second.position()).top();
    const qreal documentHeight = f.edit->document()->documentLayout()->documentSize().height();

    PaintSpy spy(f.edit->viewport());
    QInputMethodEvent commit;
    commit.setCommitString(sentence);
    QApplication::sendEvent(f.edit.get(), &commit);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);

    QCOMPARE(second.layout()->lineCount(), 2);
    QVERIFY(f.edit->document()->documentLayout()->documentSize().height() > documentHeight);
    QVERIFY2(spy.painted.boundingRect().top() >= firstBottom - 1,
        qPrintable(QStringLiteral("painted from %1, the first paragraph ends at %2")
                       .arg(spy.painted.boundingRect().top())
                       .arg(firstBottom)));
    QVERIFY(spy.painted.boundingRect().top() <= secondTop + 1);
    QCOMPARE(spy.painted.boundingRect().bottom(), f.edit->viewport()->height() - 1);
}

// A single line grows wider as it is typed into; the view scrolls along, so the caret stays in sight.
void TestOvLineHeightLayout::aSingleLineScrollsAlongWithTheCaret()
{
    Fixture f(QString(), QSize(160, 40));
    f.edit->setSingleLine(true);
    f.edit->setFocus();
    for (int i = 0; i < 30; ++i) {
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("江"));
        QApplication::sendEvent(f.edit.get(), &commit);
    }
    QCOMPARE(f.controller->text().size(), 30);
    const QRect caret = f.edit->cursorRect();
    QVERIFY2(caret.right() <= f.edit->viewport()->width() && caret.left() >= 0,
        qPrintable(QStringLiteral("caret at x %1").arg(caret.left())));
}

// What the view repaints keystroke by keystroke, laid over its first picture, must be the picture a full repaint
// gives: no part it left out may still show something old (moved marks, lines pushed down, a mark that is gone).
void TestOvLineHeightLayout::repaintedPartsAddUpToTheWholeView()
{
    const QString sentence = QStringLiteral("　　夜色沉沉，江面上只剩一盏孤灯随波起伏。");
    Fixture f(sentence + QStringLiteral("\n短句。\n") + sentence.repeated(3) + QStringLiteral("\n") + sentence);
    new OvFindHighlighter(f.edit.get());
    f.controller->find(QStringLiteral("。"));
    f.edit->setFocus();
    f.controller->setSelection(6, 6);
    QWidget *view = f.edit->viewport();
    const auto picture = [view](const QRegion &region) {
        QImage image(view->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        view->render(&image, region.boundingRect().topLeft(), region);
        return image;
    };
    view->repaint();
    QImage shown = picture(QRegion(view->rect()));
    PaintSpy spy(view);
    const QStringList typed{QStringLiteral("月"), QStringLiteral("。"),
        QStringLiteral("风起，云涌，江面渐渐亮了起来。"), QStringLiteral("。"), QStringLiteral("灯")};
    const auto showRepainted = [&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        // Lay what was repainted over the picture shown so far, as the window's buffer does.
        const QImage part = picture(spy.painted);
        QPainter painter(&shown);
        for (const QRect &r : spy.painted)
            painter.drawImage(r.topLeft(), part, r);
        spy.painted = QRegion();
    };
    for (const QString &text : typed) {
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(f.edit.get(), &commit);
        showRepainted();
    }
    // The find mark moved with the text and new ones appeared.
    QVERIFY(f.edit->findMarks().size() > 8);
    QCOMPARE(shown, picture(QRegion(view->rect())));
}
