#pragma once

#include <QWidget>

// The 40 x 40 button that switches the catalogue between normal and reverse order and says which by toast.
class CatalogSortButton final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CatalogSortButton)

public:
    explicit CatalogSortButton(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
};
