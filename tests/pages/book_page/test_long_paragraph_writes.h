/*
 * Declares a data-driven Qt Test case for writes into long paragraphs.
 */
#pragma once

#include <QObject>

class TestLongParagraphWrites final : public QObject
{
    Q_OBJECT

private slots:
    void largeWritesKeepTheDocumentTheTextWithItsCuts_data();
    void largeWritesKeepTheDocumentTheTextWithItsCuts();
};
