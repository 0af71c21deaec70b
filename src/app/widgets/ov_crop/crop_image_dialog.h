#pragma once

#include <optional>

#include <QByteArray>
#include <QImage>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include "widgets/ov_view/ov_stateless_view.h"

class CropArea;

// Crops a picture to a fixed aspect ratio: a centred dialog with the crop area (400 high) over a footer of
// "取消" and "确定". "确定" writes the cropped picture to a new file and closes with its path; a failed crop
// leaves the dialog open. "取消" and a press beside the dialog close it with no result.
class CropImageDialog final : public OvStatelessView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CropImageDialog)

public:
    static constexpr int dialogWidth = 430;
    static constexpr int areaHeight = 400;
    static constexpr int footerHeight = 48;

    CropImageDialog(QByteArray picture, int width, int height, QWidget *parent = nullptr);

    // The path of the cropped picture, or none when the dialog is closed otherwise or the file is no picture.
    static QCoro::Task<std::optional<QString>> show(int width, int height, QString file);

    CropArea *area() const;
    QSize sizeHint() const override;
    bool hasPicture() const { return !m_image.isNull(); }

protected:
    QWidget *onBuild() override;
    void paintEvent(QPaintEvent *event) override;

private:
    static QCoro::Task<> confirm(QPointer<CropImageDialog> dialog);

    QByteArray m_picture;
    QImage m_image;
    int m_width;
    int m_height;
    QPointer<CropArea> m_area;
    bool m_busy = false;
};
