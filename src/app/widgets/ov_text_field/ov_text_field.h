#pragma once

#include <functional>
#include <optional>

#include <QColor>
#include <QList>
#include <QMargins>
#include <QPointer>
#include <QWidget>

#include "widgets/ov_text/ov_text_style.h"
#include "widgets/ov_text_field/ov_focus_node.h"
#include "widgets/ov_text_field/ov_input_filters.h"
#include "widgets/ov_text_field/ov_text_editing_controller.h"

class QLabel;
class OvFindHighlighter;
class OvPlainTextEdit;

// Hint, prefix, padding and outline around the text.
struct OvInputDecoration
{
    QString hintText;
    std::optional<OvTextStyle> hintStyle;
    QString prefixText;
    OvTextStyle prefixStyle;
    QMargins contentPadding;
    std::optional<QColor> fillColor;
    // No outline when absent.
    std::optional<QColor> borderColor;
    std::optional<QColor> focusedBorderColor;
    qreal borderWidth = 1;
    qreal borderRadius = 0;
};

// The one text input. Shows a controller the caller owns (and a focus node, when given) and
// - reports each committed change of the text once through textChanged(): typing, deleting, pasting, an
//   undo, a write made for the user; never while an input-method composition is open (the composed text is
//   reported once, when it is committed) and never for text the program writes,
// - reports selectionChanged() after every change of the text or selection and every change of focus,
// - passes every input through its filters (single line, the caller's, then the length limit),
// - replaces Qt's context menu by the kit's list menu.
// Sizes follow the kit's scale: the font is the style's size times 0.95 (16 times 0.95 without one).
class OvTextField final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OvTextField)

public:
    struct MenuEntry
    {
        QString title;
        bool enabled = true;
        std::function<void()> action;
    };
    // Shows the entries at a global position: by default the kit's list pop-up; tests may install their own.
    using MenuPresenter = std::function<void(OvTextField *field, const QPoint &globalPosition, QList<MenuEntry>)>;

    explicit OvTextField(OvTextEditingController *controller, QWidget *parent = nullptr);
    ~OvTextField() override;

    OvTextEditingController *controller() const { return m_controller; }
    OvPlainTextEdit *edit() const { return m_edit; }

    void setFocusNode(OvFocusNode *node);
    void setTextStyle(const OvTextStyle &style);
    void setDecoration(const OvInputDecoration &decoration);
    // -1: no limit.
    void setMaxLength(int characters);
    // 1: a single line that Enter submits; 0: any number of lines.
    void setMaxLines(int lines);
    void setTextAlign(Qt::Alignment alignment);
    void setAutofocus(bool autofocus) { m_autofocus = autofocus; }
    void setInputFilters(QList<OvInputFilter> filters) { m_filters = std::move(filters); }
    // Size of the surrounding box; 0 for the natural height.
    void setBoxHeight(int height);
    void setBoxPadding(const QMargins &padding);

    qreal fontPixelSize() const { return m_fontSize; }
    qreal linePitch() const;

    // The context menu's entries with their enabled states, in order.
    QList<MenuEntry> menuEntries();
    static void setMenuPresenter(MenuPresenter presenter);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void textChanged(const QString &text);
    void selectionChanged();
    void submitted(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void flush(bool fromInput);
    void applyStyle();
    void relayout();
    void showMenu(const QPoint &globalPosition);
    QList<OvInputFilter> activeFilters() const;

    QPointer<OvTextEditingController> m_controller;
    QPointer<OvFocusNode> m_focusNode;
    OvPlainTextEdit *m_edit = nullptr;
    OvFindHighlighter *m_highlighter = nullptr;
    QLabel *m_prefix = nullptr;
    OvTextStyle m_style;
    OvInputDecoration m_decoration;
    QList<OvInputFilter> m_filters;
    qreal m_fontSize = 16 * 0.95;
    int m_maxLength = -1;
    int m_maxLines = 0;
    int m_boxHeight = 0;
    QMargins m_boxPadding;
    bool m_autofocus = false;
    bool m_autofocusDone = false;
};
