#pragma once

#include <QPoint>
#include <QPointer>

#include "widgets/ov_view/ov_stateful_view.h"

class BookLogic;
class CatalogLogic;
class QStackedWidget;

// The two-tab view of one catalogue: "目录" with the volumes and chapters, "相关" with the related notes, the
// sort button (not in the reading mode) and the catalogue's own menu on a right click that no row takes.
class CatalogView final : public OvStatefulView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CatalogView)

public:
    // The top corners of the sheet form.
    static constexpr int sheetRadius = 16;

    CatalogView(CatalogLogic *logic, bool isDialog, QWidget *parent = nullptr);

    CatalogLogic *logic() const { return m_logic; }
    bool isDialog() const { return m_isDialog; }

protected:
    QWidget *onBuild() override;
    void onInit() override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void showFreeAreaMenu(QPoint globalPos);
    void revealCurrent();

    QPointer<BookLogic> m_bookLogic;
    CatalogLogic *m_logic = nullptr;
    bool m_isDialog = false;
};
