#pragma once

#include <QObject>
#include <QPointer>

class OvPageView;

// Moves an OvPageView between its pages; exactly one view uses a controller at a time.
class PreloadPageController final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PreloadPageController)

public:
    explicit PreloadPageController(int initialPage = 0, bool keepPage = true, QObject *parent = nullptr);

    int initialPage() const { return m_initialPage; }
    bool keepPage() const { return m_keepPage; }
    // The page shown, or the initial page while no view is attached.
    int page() const;
    bool hasView() const;

    // Shows the page at once, without animation.
    void jumpToPage(int page);

private:
    friend class OvPageView;

    int m_initialPage;
    bool m_keepPage;
    // The page a rebuilt view returns to when keepPage is set.
    int m_storedPage;
    QPointer<OvPageView> m_view;
};
