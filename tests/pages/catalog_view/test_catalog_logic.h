/*
 * Declares a Qt Test class for the catalogue's logic, where a slot ending in _data supplies the
 * rows for the slot of the same name.
 */
#pragma once

#include <memory>

#include <QObject>

struct BookFixture;

class TestCatalogLogic final : public QObject
{
    Q_OBJECT

public:
    TestCatalogLogic();
    ~TestCatalogLogic() override;

private slots:
    void init();
    void cleanup();

    void treeHoldsOnlyLiveRowsOfTheBook();
    void rowsFollowTheOrderSetting_data();
    void rowsFollowTheOrderSetting();
    void toggleOpensTopLevelVolumesInEveryScene();
    void revealScrollsTheLeast_data();
    void revealScrollsTheLeast();
    void revealNeedsExactlyOneListOnScreen();
    void revealOfNoteSwitchesTabFirst();
    void tapActsByScene();

private:
    /* BookFixture is incomplete here, so the destructor must be defined where it is complete. */
    std::unique_ptr<BookFixture> m_f;
};
