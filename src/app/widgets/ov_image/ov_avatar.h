#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>

// A round account picture of a fixed diameter. The address is shown only when it is an http or https address
// with a host, fetched through the picture cache (which sends no sign-in header); any other address (a local
// path, a file address, an asset path, an empty text) and a picture that cannot be had show the fallback asset.
// A record from the server therefore never makes the program read a local file.
class OvAvatar final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OvAvatar)

public:
    static constexpr const char *defaultAsset = "assets/images/img_avatar_default.png";

    explicit OvAvatar(const QString &address, int diameter, QWidget *parent = nullptr);

    // Whether the address may be fetched: http or https with a host.
    static bool isWebAddress(const QString &address);

    QString address() const { return m_address; }
    // A line around the circle; none while the width is 0.
    void setOutline(const QColor &color, qreal width);
    void setOpacity(qreal opacity);
    // True once the address's picture is shown; false while the fallback shows.
    bool showsAddress() const { return !m_picture.isNull(); }

Q_SIGNALS:
    // The fetch of the address ended; ok when its picture is shown.
    void loaded(bool ok);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void fetch();

    QString m_address;
    QImage m_picture;
    QColor m_outline;
    qreal m_outlineWidth = 0;
    qreal m_opacity = 1;
};
