#pragma once

#include <QStringList>
#include <QWidget>

class TabController;

// The two-tab strip of a catalogue ("目录", "相关"): the selected label bold in the main colour with a 2 px mark
// under it, the other regular. A tap selects a tab; other clicks go to the catalogue around it.
class CatalogTabBar final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CatalogTabBar)

public:
    static constexpr int barHeight = 38;
    static constexpr int inset = 60;
    // The narrowest a tab becomes while the free ends can give way.
    static constexpr int minTabWidth = 46;

    CatalogTabBar(TabController *controller, const QStringList &labels, QWidget *parent = nullptr);

    // The area of the tab's label, for tests and for the mark.
    QRect labelRect(int index) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QRect tabRect(int index) const;
    int tabAt(QPoint pos) const;

    TabController *m_controller = nullptr;
    QStringList m_labels;
};
