#pragma once

#include <QObject>

class TestBookPage final : public QObject
{
    Q_OBJECT

private slots:
    void startOpensTheEditorWithTheBook_data();
    void startOpensTheEditorWithTheBook();
    void startOfAGoneBookOnlyToasts();
};
