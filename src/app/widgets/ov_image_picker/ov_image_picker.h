#pragma once

#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include "core/utils/observable.h"
#include "widgets/ov_view/ov_stateful_view.h"

// The cover chooser: a 90 by 120 picture of the chosen file (the placeholder asset while none is chosen) that
// picks and crops a new one when clicked, and a clear button at its top right while a file is chosen. The value
// belongs to the caller, who reads it when saving; an abandoned pick leaves it as it was.
class OvImagePicker final : public OvStatefulView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OvImagePicker)

public:
    static constexpr int boxWidth = 90;
    static constexpr int boxHeight = 120;

    OvImagePicker(Observable<QString> *value, const QString &placeholderAsset, int cropWidth, int cropHeight,
        QWidget *parent = nullptr);

    // Picks a picture (ImagePickUtils::pickImage with the crop size); completes when the value is set or the
    // pick abandoned.
    QCoro::Task<> pick();
    void clear();

protected:
    QWidget *onBuild() override;

private:
    QPointer<Observable<QString>> m_value;
    QString m_placeholder;
    int m_cropWidth;
    int m_cropHeight;
};
