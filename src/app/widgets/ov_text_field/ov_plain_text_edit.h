#pragma once

#include <QColor>
#include <QFont>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextOption>

#include "widgets/ov_text_field/ov_text_editing_controller.h"
#include "widgets/ov_text_field/ov_text_look.h"

class OvLineImageCache;

// The editing surface of OvTextField: a QPlainTextEdit over the controller's document that
// - reports input-method compositions to the controller and groups each input event into one edit,
// - paints the selection over the full line pitch, its own caret and the hint,
// - snaps pointer positions in the space between lines onto the line below, so a click there lands on text,
// - offers single-line mode (no wrapping, Enter submits).
class OvPlainTextEdit final : public QPlainTextEdit
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OvPlainTextEdit)

public:
    explicit OvPlainTextEdit(QWidget *parent = nullptr);
    ~OvPlainTextEdit() override;

    OvTextEditingController *controller() const { return m_controller; }
    // Gives the text back: the view shows an empty page and no longer follows the controller.
    void releaseController();
    // Shows the controller's document; called once.
    void setController(OvTextEditingController *controller);

    bool isSingleLine() const { return m_singleLine; }
    void setSingleLine(bool singleLine);
    void setTabInsertsIndent(bool on) { m_tabInsertsIndent = on; }

    void setTextColor(const QColor &color);
    // Shadows and thinning of the glyphs (the look of a font weight).
    void setTextLook(const OvTextLook &look);
    const OvTextLook &textLook() const { return m_look; }
    void setCaretHeight(qreal pixels);
    void setSelectionColor(const QColor &color);
    void setHint(const QString &text, const QFont &font, const QColor &color);
    void setTextAlignment(Qt::Alignment alignment);
    Qt::Alignment textAlignment() const { return m_alignment; }

    // Positions below count the controller's text (see OvTextEditingController::toDocumentPosition).
    // The text range [from, to) that is on screen now, whole paragraphs.
    std::pair<int, int> visibleRange() const;
    // Full-pitch rectangle of the line holding the position, in viewport coordinates.
    QRectF lineRect(int position) const;
    // The first position of line `line` of the document (the unit of the vertical scroll bar; a paragraph not
    // laid out yet counts one line); the end of the text past the last line.
    int lineStartPosition(int line) const;
    // Scrolls so that the line holding the position stands at `alignment` of the view (0 top, 0.5 middle).
    void revealPosition(int position, qreal alignment);
    // A blank of this height follows the end of the text, and while the writer types, the caret's line is kept at
    // least that far above the bottom of the view (never so far that the line itself would leave the view).
    void setBottomSpace(qreal pixels);
    // Where the characters stand in each line, from the line's top: the top and the bottom of the ink of common
    // Chinese characters in the text's font, for lines of the fixed pitch (which stand at the bottom of it).
    std::pair<qreal, qreal> lineInk() const;
    // Moves a viewport point that falls between lines onto the middle of the line it belongs to.
    QPointF snapToLine(const QPointF &point) const;

    // A find match marked on screen: its range, its background and the colour of its characters.
    struct FindMark
    {
        int start = 0;
        int end = 0;
        QColor background;
        QColor text;
        bool operator==(const FindMark &) const = default;
    };
    // The marks to paint, sorted (give only those on screen): the background under the text, the characters
    // inside in the mark's colour. Repaints the paragraphs whose marks changed.
    void setFindMarks(QList<FindMark> marks);
    const QList<FindMark> &findMarks() const { return m_findMarks; }

Q_SIGNALS:
    void submitted();
    void tabPressed();
    void focusChanged(bool hasFocus);
    void menuRequested(const QPoint &globalPosition);
    // The view was resized or scrolled, however it scrolled.
    void viewChanged();
    // A key went up from the top of the view (a page up, the start of the text, or a line up onto the first line
    // while the view stands at its start): whatever stands above the field belongs in view now.
    void topReached();

protected:
    bool event(QEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    QMimeData *createMimeDataFromSelection() const override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    template <typename Handler> void forwardSnapped(QMouseEvent *event, Handler handler);
    void syncComposition();
    void placeUnsetCaret();
    void paintSelection(QPainter &painter, const QRect &area) const;
    void paintCaret(QPainter &painter);
    void paintHint(QPainter &painter) const;
    void keepVisibleLayouts();
    void keepCaretClearOfBottom();
    template <typename Paint> void forEachMarkPiece(const QRect &area, Paint paint) const;
    void paintMarkBackgrounds(QPainter &painter, const QRect &area) const;
    void paintMarkTexts(QPainter &painter, const QRect &area) const;
    void applyPalette();
    void selectWhatTheKeyDeletes(const QKeyEvent *event);
    void stepOverWholeCharacters(const QKeyEvent *event, const QTextCursor &before);
    void keepSelectionOnCharacters();
    bool moveByWord(const QKeyEvent *event);
    bool isTopReachedBy(const QKeyEvent *event) const;
    void keepCaretAboveBottom();
    // Fits the cuts of the paragraphs on screen, or with a text position those of its paragraph up to it.
    void alignCuts(int through = -1);
    void alignCutsLater();
    int alignedCutPosition(const QTextBlock &after, qreal width) const;
    void fitCutFromAbove(qsizetype index, qreal width);
    bool hasUnalignedCutOnScreen() const;
    FindMark documentMark(const FindMark &mark) const;
    qreal pitchOf(const QTextBlock &block) const;
    qreal lineTop(const QTextBlock &block, int line) const;

    QPointer<OvTextEditingController> m_controller;
    bool m_singleLine = false;
    bool m_tabInsertsIndent = false;
    QColor m_textColor = Qt::black;
    OvTextLook m_look;
    qreal m_caretHeight = 0;
    QColor m_selectionColor;
    QString m_hint;
    QFont m_hintFont;
    QColor m_hintColor = Qt::gray;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    // The first and last block whose shaped glyphs are kept (the blocks on screen at the last paint); cursors, so
    // they follow the text through edits.
    QTextCursor m_keptFirst;
    QTextCursor m_keptLast;
    // Draws the text from images of the lines that did not change; a child of this edit, made at the first paint.
    OvLineImageCache *m_lineImages = nullptr;
    // Where a mark stands in its paragraph: marks that keep it look the same, wherever the text before their
    // paragraph changed.
    struct MarkPlace
    {
        int block = 0;
        int start = 0;
        int end = 0;
        QRgb background = 0;
        QRgb text = 0;
        bool operator==(const MarkPlace &) const = default;
    };
    QList<MarkPlace> placesOf(const QList<FindMark> &marks) const;
    void updateChangedMarks(const QList<MarkPlace> &before, const QList<MarkPlace> &after);

    QList<FindMark> m_findMarks;
    QList<MarkPlace> m_markPlaces;

    // What the cut pieces were last aligned for: a change of any of it moves every line end.
    struct AlignedFor
    {
        qreal width = 0;
        QFont font;
        QTextOption::WrapMode wrap = QTextOption::WrapAtWordBoundaryOrAnywhere;
        bool operator==(const AlignedFor &) const = default;
    };
    AlignedFor m_alignedFor;
    // The last lineInk() and what it was measured for.
    mutable std::pair<qreal, qreal> m_ink;
    mutable QFont m_inkFont;
    mutable qreal m_inkPitch = -1;
    bool m_aligning = false;
    // Set while this view walks the document's blocks (to paint them, or to measure what is on screen). Laying a
    // block out there may move the scroll bar, which fits the cuts on screen: a cut moved then would take a block
    // out of the document under the walk, so the fitting waits for the end of the turn.
    mutable int m_walkingBlocks = 0;
    bool m_scrolling = false;
    bool m_viewChangeQueued = false;
    bool m_alignQueued = false;
};
