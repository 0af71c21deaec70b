#pragma once

#include <QLayout>
#include <QList>

// Lays its items out in rows from left to right, starting a new row when the next item does not fit; every
// item keeps its size hint. Its height follows its width, so a scroll view around it scrolls to the last row.
class OvWrapLayout final : public QLayout
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OvWrapLayout)

public:
    explicit OvWrapLayout(int spacing = 0, int runSpacing = 0, QWidget *parent = nullptr);
    ~OvWrapLayout() override;

    void addItem(QLayoutItem *item) override;
    int count() const override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;

    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect &rect) override;

private:
    // Places the items in the rect (or only measures, when apply is false) and returns the height used.
    int arrange(const QRect &rect, bool apply) const;

    QList<QLayoutItem *> m_items;
    int m_spacing;
    int m_runSpacing;
};
