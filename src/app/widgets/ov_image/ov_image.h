#pragma once

#include <optional>

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QWidget>

// A picture from the network (through OvDefaultCacheManager), the assets ("assets/...") or a local file, with a
// placeholder for an empty path and for a picture that cannot be had. Files (local or cached) are read and decoded
// on the worker pool, only when they are regular files of at most FileUtils::maxPictureBytes; loaded() tells
// when the picture is in. The default placeholder is a plain box,
// 0xFFE8E8E8 in a light theme and 0xFF333333 in the dark one.
class OvImage final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OvImage)

public:
    enum class Fit
    {
        Fill,
        Contain,
        Cover,
        FitWidth,
        FitHeight,
        None,
        ScaleDown,
    };

    explicit OvImage(const QString &path = QString(), QWidget *parent = nullptr);

    QString path() const { return m_path; }
    void setPath(const QString &path);
    // Taken over; shown in place of the picture. Null restores the plain box.
    void setPlaceholder(QWidget *placeholder);
    void setFit(Fit fit);
    void setTintColor(std::optional<QColor> tint);

    bool hasPicture() const { return !m_picture.isNull() || m_vector; }
    bool isShowingPlaceholder() const { return !hasPicture(); }
    // The colour of the default placeholder box in the theme shown now.
    QColor placeholderColor() const;

    // Where a picture of the given size is drawn in the area for each fit.
    static QRectF placement(QSizeF picture, const QRectF &area, Fit fit);

Q_SIGNALS:
    // The picture of the current path is in (or could not be had).
    void loaded(bool ok);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void load();
    // The decoded picture of load number which (a later load wins).
    void apply(QImage picture, quint64 which);
    void show(QImage picture);
    void fail();
    void placePlaceholder();

    QString m_path;
    QImage m_picture;
    bool m_vector = false;
    Fit m_fit = Fit::Contain;
    std::optional<QColor> m_tint;
    QPointer<QWidget> m_placeholder;
    quint64 m_load = 0;
};
