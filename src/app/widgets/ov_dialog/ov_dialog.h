#pragma once

#include <optional>

#include <QList>
#include <QMarginsF>
#include <QPointer>

#include "widgets/ov_view/ov_stateless_view.h"

class QScrollArea;

// The optional parts of an OvDialog.
struct OvDialogOptions
{
    // Inside the card, around everything.
    std::optional<QMarginsF> padding;
    // Kept free between the card and the window's edges; 26 left and right, 40 top and bottom when absent.
    std::optional<QMarginsF> margin;
    QWidget *header = nullptr;
    QWidget *footer = nullptr;
    std::optional<qreal> width;
    // Laid over the card above the content, where the caller places them (card coordinates) at their own size.
    QList<QWidget *> stackViews;
};

// The card every centred dialog shows: a fixed header, the body, a fixed footer, on cardFF with corners of
// radius 12 and a shadow, centred with a margin kept free to the window's edges. The card grows with its
// content; once it reaches the window height less the margins, header and footer stay and the body scrolls.
//
// The dialog takes the widgets it is given; they are the same objects for its whole life, so their state
// (and the body's scroll position) survives a change of colours.
class OvDialog final : public OvStatelessView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OvDialog)

public:
    static constexpr qreal defaultWidth = 430;
    static constexpr qreal minHeight = 50;
    static constexpr qreal radius = 12;
    static constexpr qreal elevation = 10;
    static QMarginsF defaultMargin() { return {26, 40, 26, 40}; }

    using Options = OvDialogOptions;

    explicit OvDialog(QWidget *body, Options options = {}, QWidget *parent = nullptr);

    QWidget *body() const { return m_body; }
    QWidget *header() const { return m_header; }
    QWidget *footer() const { return m_footer; }
    // Drives the body's scrolling; lives as long as the dialog.
    QScrollArea *scrollArea() const { return m_scroll; }
    qreal cardWidth() const { return m_width; }
    QMarginsF padding() const { return m_padding; }
    QMarginsF margin() const { return m_margin; }
    // The card in this view's coordinates (empty before the first build).
    QRect cardGeometry() const;

protected:
    QWidget *onBuild() override;

private:
    QPointer<QWidget> m_body;
    QPointer<QWidget> m_header;
    QPointer<QWidget> m_footer;
    QList<QPointer<QWidget>> m_stackViews;
    QScrollArea *m_scroll = nullptr;
    QMarginsF m_padding;
    QMarginsF m_margin;
    qreal m_width = defaultWidth;
};
