#pragma once

#include <functional>

#include <QList>
#include <QPointer>
#include <QWidget>

class PreloadPageController;

// A fixed row of full-size pages moved only by its controller (no swiping, no wheel). The pages within two
// places of the one shown stay built, with their scroll positions and state; a page further away is released and
// built again when it comes back within reach.
class OvPageView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OvPageView)

public:
    using PageBuilder = std::function<QWidget *()>;
    static constexpr int preloadPagesCount = 2;

    // The controller must outlive the view or be its child.
    OvPageView(QList<PageBuilder> pages, PreloadPageController *controller, std::function<void(int)> onPageChanged,
        QWidget *parent = nullptr);
    ~OvPageView() override;

    int count() const { return int(m_builders.size()); }
    int currentPage() const { return m_current; }
    // The built page at the index, or null when it is not built.
    QWidget *pageAt(int index) const;
    bool isBuilt(int index) const { return pageAt(index) != nullptr; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    friend class PreloadPageController;

    void jumpTo(int page);
    void syncPages();

    QList<PageBuilder> m_builders;
    QList<QPointer<QWidget>> m_pages;
    QPointer<PreloadPageController> m_controller;
    std::function<void(int)> m_onPageChanged;
    int m_current = 0;
    int m_lastReportedPage = 0;
};
