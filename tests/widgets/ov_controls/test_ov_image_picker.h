/*
 * Declares the image picker's test cases and the cleanup between them.
 */
#pragma once

#include <QObject>

class TestOvImagePicker : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void showsThePlaceholderUntilAPick();
    void abandonedPicksKeepTheValue_data();
    void abandonedPicksKeepTheValue();
};
