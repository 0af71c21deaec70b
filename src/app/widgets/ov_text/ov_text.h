#pragma once

#include <functional>
#include <optional>

#include <QColor>
#include <QMargins>
#include <QWidget>

#include "widgets/ov_text/ov_text_style.h"

// Everything an OvText can be given besides its text; absent values fall back to the surrounding default.
struct OvTextOptions
{
    bool noScale = false;
    // Passes the style through the editor's font-weight setting (installed by the editor, see OvText).
    bool applyFontWeight = false;
    // Absent: 15.5 scaled, 14.725.
    std::optional<qreal> fontSize;
    std::optional<QColor> color;
    std::optional<QColor> pressColor;
    std::optional<int> fontWeight;
    // 0: no limit; the last line shown ends in an ellipsis when the text does not fit.
    int maxLines = 0;
    Qt::Alignment textAlign = Qt::AlignLeft;
    // Line height as a factor of the font size.
    std::optional<qreal> height;
    QString fontFamily;
    bool italic = false;
    bool underline = false;
    bool lineThrough = false;
    std::optional<qreal> letterSpacing;
    QList<OvTextShadow> shadows;

    // The box around the text.
    std::optional<int> width;
    std::optional<int> boxHeight;
    std::optional<QColor> backgroundColor;
    std::optional<QColor> pressBackgroundColor;
    QMargins padding;
    QMargins margin;
    // Where the text stands inside a box larger than it (absent: at the top).
    std::optional<Qt::Alignment> alignment;
    qreal borderRadius = 0;
    std::optional<QColor> borderColor;
    qreal borderWidth = 1;

    std::function<void()> onTap;
    // With the release position in the widget.
    std::function<void(QPointF)> onTapUp;
};

// The kit's one text control: a run of plain text (never rich text: names and messages come from the user and
// the server) with its style, optionally inside a box, optionally tappable with a pressed look.
class OvText final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OvText)

public:
    using StyleFilter = std::function<OvTextStyle(OvTextStyle)>;

    explicit OvText(const QString &text = QString(), OvTextOptions options = {}, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    const OvTextOptions &options() const { return m_options; }
    void setOptions(OvTextOptions options);

    bool isPressed() const { return m_pressed; }
    bool isTappable() const;
    QColor currentTextColor() const;
    std::optional<QColor> currentBackground() const;
    // The style the text is drawn with, after the font-weight filters.
    OvTextStyle effectiveStyle() const;
    QFont effectiveFont() const;

    // Applied to texts with applyFontWeight; FontWeightUtils::applyOvFontWeight (the editor weight) unless replaced.
    static void setFontWeightFilter(StyleFilter filter);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QSizeF textSize(qreal width) const;
    QMargins outer() const;

    QString m_text;
    OvTextOptions m_options;
    bool m_pressed = false;
};
