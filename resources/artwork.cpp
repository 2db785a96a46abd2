// Draws the console's artwork into PNG files: the window icon, the six
// language flags and the quit button, the hand pointer, the 18-frame logo
// strip, the key pictures of the access-code dialog, the two poses of the
// walking figure and the icons of the menus and dialogs. Run it (vs_artwork
// OUTDIR) when the artwork changes; the PNGs it writes are committed next to
// this file.

#include <cmath>
#include <functional>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>

namespace {

// Gives the drawing functions their blank start. A new QImage holds undefined memory, so the
// transparent fill has to come before any painting; what is not painted over then stays
// see-through in the PNG. Premultiplied ARGB is a format that QPainter blends into directly.
QImage canvas(int w, int h)
{
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

// Takes the bare picture name and adds the directory and the suffix; QImage picks the PNG format
// from that suffix. An existing file of that name is replaced, and the directory must already
// exist, as QImage::save does not create one.
void save(const QImage& img, const QString& dir, const char* name)
{
    img.save(dir + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
}

// A flag with a thin frame, inset in a 32 x 32 icon.
QImage flag(const std::function<void(QPainter&, QRectF)>& draw)
{
    QImage img = canvas(32, 32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // 2 + 28 + 2 and 6 + 20 + 6 both make 32, so the flag sits centred with more space above and
    // below than at the sides.
    const QRectF r(2, 6, 28, 20);
    // The state is saved because the clip and whatever pen or brush the callback sets must be gone
    // before the frame is drawn.
    p.save();
    QPainterPath clip;
    clip.addRoundedRect(r, 2, 2);
    // The callback may paint past the edges of r: the clip cuts the overshoot and rounds the
    // corners.
    p.setClipPath(clip);
    draw(p, r);
    p.restore();
    p.setPen(QPen(QColor(40, 40, 40, 160), 1));
    p.setBrush(Qt::NoBrush);
    // A pen one unit wide is centred on its path. Moving the path in by 0.5 (from 2..30 to
    // 2.5..29.5 across) keeps the whole stroke inside the flag, and its partial alpha lets the
    // colours show through.
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
    return img;
}

// Fills r with three upright bands of equal width, from left to right. For the 28 wide flag each
// is about 9.33, starting at x = 2, 11.33 and 20.67.
void vertical(QPainter& p, QRectF r, QColor a, QColor b, QColor c)
{
    const double w = r.width() / 3;
    p.fillRect(QRectF(r.left(), r.top(), w, r.height()), a);
    p.fillRect(QRectF(r.left() + w, r.top(), w, r.height()), b);
    // The extra 0.5 keeps rounding from leaving an uncovered sliver at the right edge; the clip
    // set in flag() removes the excess.
    p.fillRect(QRectF(r.left() + 2 * w, r.top(), w + 0.5, r.height()), c);
}

// Stacks three bands from top to bottom. The middle one takes the fraction `middle` of the height
// and the two others share the rest equally: on a height of 20, the default gives three bands of
// 6.67, and 0.5 gives 5, 10 and 5.
void horizontal(QPainter& p, QRectF r, QColor a, QColor b, QColor c, double middle = 1.0 / 3)
{
    const double top = r.height() * (1 - middle) / 2;
    p.fillRect(QRectF(r.left(), r.top(), r.width(), top), a);
    p.fillRect(QRectF(r.left(), r.top() + top, r.width(), r.height() * middle), b);
    // Half a unit more than needed, for the same reason as the last band of vertical().
    p.fillRect(QRectF(r.left(), r.top() + top + r.height() * middle, r.width(), top + 0.5), c);
}

// Paints a shaded ball, then a grid of half-transparent lines over it; the grid has to come second
// or the ball would hide it.
QImage globe()
{
    QImage img = canvas(32, 32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The gradient starts up and left of the ball's centre (16, 16), which makes the light seem to
    // fall from that side.
    QRadialGradient g(QPointF(12, 11), 16);
    g.setColorAt(0, QColor(120, 190, 255));
    g.setColorAt(1, QColor(20, 80, 170));
    p.setBrush(g);
    p.setPen(QPen(QColor(10, 50, 120), 1));
    p.drawEllipse(QRectF(3, 3, 26, 26));
    p.setPen(QPen(QColor(255, 255, 255, 170), 1));
    p.setBrush(Qt::NoBrush);
    // An ellipse as tall as the ball but narrower reads as two curved meridians. The brush was
    // cleared first, otherwise it would be filled with the ball's gradient.
    p.drawEllipse(QRectF(10, 3, 12, 26));
    p.drawLine(QPointF(16, 3), QPointF(16, 29));
    p.drawLine(QPointF(3, 16), QPointF(29, 16));
    // These two lines lie 6 from the centre of a circle of radius 13, where half a chord is about
    // 11.5; drawing from 5 to 27, half of it being 11, keeps them just inside the rim.
    p.drawLine(QPointF(5, 10), QPointF(27, 10));
    p.drawLine(QPointF(5, 22), QPointF(27, 22));
    return img;
}

// Built from back to front: the frame, the door leaf over it, then the arrow over both.
QImage quit()
{
    QImage img = canvas(32, 32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // An open door and an arrow leaving through it.
    p.setPen(QPen(QColor(90, 60, 30), 1.5));
    p.setBrush(QColor(200, 160, 110));
    p.drawRect(QRectF(5, 4, 14, 24));
    p.setBrush(QColor(150, 100, 55));
    // The left side matches the frame's, from y = 4 to 28, while the free side at x = 13 is
    // narrower than the frame and shifted down to 7..30, so the leaf looks swung open.
    QPolygonF door{{5, 4}, {13, 7}, {13, 30}, {5, 28}};
    p.drawPolygon(door);
    p.setPen(QPen(QColor(200, 30, 30), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The shaft and both barbs end at the same point (28, 16); the round caps merge them into one
    // tip.
    p.drawLine(QPointF(16, 16), QPointF(28, 16));
    p.drawLine(QPointF(23, 11), QPointF(28, 16));
    p.drawLine(QPointF(23, 21), QPointF(28, 16));
    return img;
}

// Draws the icon at any size from one design made in 32 x 32 units. Coordinates below this scale
// are design units, not pixels.
QImage appIcon(int size)
{
    QImage img = canvas(size, size);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Must come before the drawing. It also scales the pens: a width of 2.5 becomes 5 pixels at
    // size 64. Dividing by 32.0 keeps the factor fractional, where an integer division would give
    // 0 for sizes under 32.
    p.scale(size / 32.0, size / 32.0);
    QLinearGradient g(0, 0, 0, 32);
    g.setColorAt(0, QColor(30, 60, 150));
    g.setColorAt(1, QColor(10, 20, 70));
    p.setBrush(g);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(1, 1, 30, 30), 6, 6);
    // A handset with sound waves.
    p.setPen(QPen(QColor(255, 210, 60), 2.5, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath handset;
    handset.moveTo(7, 12);
    handset.cubicTo(7, 22, 12, 26, 20, 26);
    p.drawPath(handset);
    p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap));
    // The three arcs share the centre (21, 11), since the box moves by 4 as its side grows by 8;
    // the radii are 7, 11 and 15. Qt counts angles in sixteenths of a degree, anticlockwise from
    // three o'clock, so this is the upper right quarter.
    for (int i = 0; i < 3; ++i)
        p.drawArc(QRectF(14 - 4 * i, 4 - 4 * i, 14 + 8 * i, 14 + 8 * i), 0, 90 * 16);
    return img;
}

// The hand is one closed outline, filled white and stroked black, so that it shows on light and
// dark backgrounds alike.
QImage hand()
{
    QImage img = canvas(32, 32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath h;
    // A pointing hand, the fingertip at (10, 1).
    h.moveTo(8, 2);
    h.cubicTo(8, 0, 12, 0, 12, 2);
    h.lineTo(12, 11);
    // Three knuckles follow, each a curve 4 units wide: x runs 12, 16, 20, 24. The lines between
    // the fingers below start where these curves meet, so move both together.
    h.cubicTo(13, 9, 16, 9, 16, 11);
    h.cubicTo(17, 9, 20, 9, 20, 12);
    h.cubicTo(21, 10, 24, 10, 24, 13);
    h.lineTo(24, 22);
    h.cubicTo(24, 27, 21, 30, 17, 30);
    h.lineTo(13, 30);
    h.cubicTo(10, 30, 8, 27, 6, 24);
    h.lineTo(2, 17);
    h.cubicTo(1, 15, 4, 13, 6, 15);
    h.lineTo(8, 18);
    // Joins (8, 18) back to (8, 2), which draws the left side of the pointing finger; without it
    // that side would have no black edge.
    h.closeSubpath();
    p.setBrush(Qt::white);
    p.setPen(QPen(Qt::black, 1.3));
    p.drawPath(h);
    // The finger lines come after the filled path, which would otherwise cover them.
    p.drawLine(QPointF(12, 11), QPointF(12, 17));
    p.drawLine(QPointF(16, 11), QPointF(16, 17));
    p.drawLine(QPointF(20, 12), QPointF(20, 17));
    return img;
}

// 18 frames of 100 x 100 one above the other: a sound wave turning round a
// handset, 20 degrees a frame.
QImage logoStrip()
{
    // 1800 is 18 frames of 100; the height, the loop bound and the 20 degree step depend on one
    // another.
    QImage img = canvas(100, 1800);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    for (int f = 0; f < 18; ++f) {
        // Saved and restored for each frame, so that the moves do not add up down the strip.
        p.save();
        // Puts the origin at the centre of the frame: (50, 50) for frame 0, (50, 1750) for frame
        // 17. The shapes below are then placed around (0, 0).
        p.translate(50, 100 * f + 50);
        QRadialGradient g(QPointF(-10, -12), 55);
        g.setColorAt(0, QColor(90, 150, 255));
        g.setColorAt(1, QColor(15, 35, 110));
        p.setBrush(g);
        p.setPen(QPen(QColor(200, 220, 255), 2));
        // The radius of 46 and half the pen reach 47, short of the 50 available, so no frame
        // spills into its neighbour.
        p.drawEllipse(QPointF(0, 0), 46, 46);
        // The disc is drawn before this turn, so its light stays in place and only the arcs move.
        // Frame 17 stands at 340 degrees, and one more step closes the circle back to frame 0.
        p.rotate(20.0 * f);
        for (int i = 0; i < 3; ++i) {
            // Radii 18, 27 and 36, with the alpha below falling from 255 to 195 and 135, so the
            // wave fades outwards.
            const double r = 18 + 9 * i;
            p.setPen(QPen(QColor(255, 210, 60, 255 - 60 * i), 4, Qt::SolidLine, Qt::RoundCap));
            // This arc spans 60 to 120 degrees and the next one 240 to 300, exactly opposite. The
            // pattern therefore looks the same after half a turn: frame 9 repeats frame 0.
            p.drawArc(QRectF(-r, -r, 2 * r, 2 * r), 60 * 16, 60 * 16);
            p.drawArc(QRectF(-r, -r, 2 * r, 2 * r), 240 * 16, 60 * 16);
        }
        p.rotate(-20.0 * f);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(0, 0), 9, 9);
        p.restore();
    }
    return img;
}

// One shape serves several keys: the outline is derived from `body`, and `glow` adds a halo behind
// it.
QImage key(QColor body, bool glow)
{
    QImage img = canvas(32, 32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    if (glow) {
        QRadialGradient g(QPointF(16, 16), 16);
        g.setColorAt(0, QColor(120, 255, 120, 150));
        // The halo reaches zero alpha at radius 16, which is also the edge of its ellipse, so it
        // fades out with no visible border.
        g.setColorAt(1, QColor(120, 255, 120, 0));
        p.setBrush(g);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRectF(0, 0, 32, 32));
    }
    p.setPen(QPen(body.darker(160), 1.2));
    p.setBrush(body);
    p.drawEllipse(QRectF(3, 9, 13, 13));
    // The shaft starts at x = 14, inside the round head that ends at 16; the overlap leaves no gap
    // between them.
    p.drawRect(QRectF(14, 14, 15, 4));
    p.drawRect(QRectF(24, 18, 3, 5));
    p.drawRect(QRectF(19, 18, 3, 4));
    // The hole is painted white, not cut out: the background does not show through it.
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(6.5, 12.5, 5, 5));
    return img;
}

QImage hourglass()
{
    QImage img = canvas(32, 32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(90, 60, 20), 2));
    p.drawLine(QPointF(8, 4), QPointF(24, 4));
    p.drawLine(QPointF(8, 28), QPointF(24, 28));
    p.setPen(QPen(QColor(60, 60, 60), 1.3));
    p.setBrush(QColor(220, 235, 255));
    // The points go round the glass in order, narrowing to 2 units (x = 15 to 17) at y = 16.
    // Another order would make the sides cross wrongly.
    QPolygonF glass{{10, 5}, {22, 5}, {17, 16}, {22, 27}, {10, 27}, {15, 16}};
    p.drawPolygon(glass);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(230, 180, 60));
    // Upper sand, pointing down to the neck; the next triangle is the heap below. With no pen,
    // neither grows past the glass by a stroke width.
    p.drawPolygon(QPolygonF{{12.5, 9}, {19.5, 9}, {16, 15}});
    p.drawPolygon(QPolygonF{{16, 21}, {20.5, 26}, {11.5, 26}});
    return img;
}

// A walking figure; `stride` swaps the legs and arms of the two poses.
QImage walker(bool stride)
{
    QImage img = canvas(32, 32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Pen and brush share one colour, so the head and the limbs form a single silhouette.
    p.setPen(QPen(QColor(20, 40, 110), 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(20, 40, 110));
    p.drawEllipse(QPointF(16, 5), 3.2, 3.2);
    p.drawLine(QPointF(16, 9), QPointF(15, 19));
    // The head and the body above are common to both poses, so alternating the pictures moves just
    // the limbs. Here the feet are 12 units apart (x = 10 and 22); in the other pose they are 4
    // apart (14 and 18).
    if (stride) {
        p.drawLine(QPointF(15, 19), QPointF(10, 29));
        p.drawLine(QPointF(15, 19), QPointF(22, 28));
        p.drawLine(QPointF(16, 11), QPointF(10, 17));
        p.drawLine(QPointF(16, 11), QPointF(22, 16));
    } else {
        p.drawLine(QPointF(15, 19), QPointF(14, 29));
        p.drawLine(QPointF(15, 19), QPointF(18, 29));
        p.drawLine(QPointF(16, 11), QPointF(14, 19));
        p.drawLine(QPointF(16, 11), QPointF(19, 18));
    }
    return img;
}

// A round 32 x 32 menu button picture: a coloured disc and a white glyph.
QImage menuIcon(QColor colour, const std::function<void(QPainter&)>& glyph)
{
    QImage img = canvas(32, 32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient g(QPointF(12, 10), 20);
    // Both ends of the gradient and the rim come from the one colour given, so a new icon needs no
    // other shades.
    g.setColorAt(0, colour.lighter(150));
    g.setColorAt(1, colour.darker(130));
    p.setBrush(g);
    p.setPen(QPen(colour.darker(200), 1));
    p.drawEllipse(QRectF(1.5, 1.5, 29, 29));
    // The glyph starts with this white round pen and no brush: closed shapes are outlines unless
    // the callback sets a brush. It may change the painter freely, as nothing is drawn after it.
    p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    glyph(p);
    return img;
}

// The wordmark of the menus and the About box: the emblem over a name.
QImage logo(int w, int h)
{
    QImage img = canvas(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The whole strip is drawn again, but just its first frame, the top 100 x 100 square, is used
    // as the emblem.
    const QImage strip = logoStrip();
    // The emblem fills the shorter side less a margin: 47 for the 115 x 51 logo, 77 for the 81 x
    // 129 one.
    const int side = std::min(h, w) - 4;
    // A wide logo puts the name to the right of the emblem, in white that needs a dark background;
    // otherwise the name goes underneath in dark blue.
    if (w > h) {
        p.drawImage(QRectF(2, (h - side) / 2.0, side, side), strip, QRectF(0, 0, 100, 100));
        p.setPen(Qt::white);
        QFont f(QStringLiteral("DejaVu Sans"), 1);
        f.setBold(true);
        // The pixel size replaces the point size of 1 given to the constructor, so the text does
        // not depend on the screen's resolution. 51 / 5 gives 10 pixels.
        f.setPixelSize(h / 5);
        p.setFont(f);
        // The text starts 6 units past the emblem's width: at x = 53, with 60 left of the 115.
        p.drawText(QRectF(side + 6, 0, w - side - 8, h), Qt::AlignVCenter | Qt::AlignLeft,
                   QStringLiteral("SERVEUR\nVOCAL"));
    } else {
        p.drawImage(QRectF((w - side) / 2.0, 4, side, side), strip, QRectF(0, 0, 100, 100));
        p.setPen(QColor(20, 40, 110));
        QFont f(QStringLiteral("DejaVu Sans"), 1);
        f.setBold(true);
        f.setPixelSize(w / 6);
        p.setFont(f);
        // For 81 x 129 the text box starts at y = 85 and is 44 high, enough for two lines of 13
        // pixels. This layout needs h well above w: with a square size, nothing would be left for
        // the name.
        p.drawText(QRectF(0, side + 8, w, h - side - 8), Qt::AlignHCenter | Qt::AlignTop,
                   QStringLiteral("SERVEUR\nVOCAL"));
    }
    return img;
}

} // namespace

int main(int argc, char** argv)
{
    // Needed before any text is drawn, since Qt's fonts depend on it. It also takes Qt's own
    // options, such as -platform, out of argc and argv, which is why the directory is read
    // afterwards.
    QGuiApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");

    save(appIcon(32), dir, "configuration");
    // Drawn afresh at 64 and not enlarged from the 32 pixel image, so its edges stay sharp.
    save(appIcon(64), dir, "configuration64");
    save(flag([](QPainter& p, QRectF r) {
             vertical(p, r, QColor(0, 35, 149), Qt::white, QColor(237, 41, 57));
         }),
         dir, "ctrfran");
    save(flag([](QPainter& p, QRectF r) {
             horizontal(p, r, Qt::black, QColor(221, 0, 0), QColor(255, 206, 0));
         }),
         dir, "ctrgerm");
    save(flag([](QPainter& p, QRectF r) {
             // Later strokes cover earlier ones, so the order matters: the field, the white
             // diagonals, the thinner red ones, then the white upright cross and the red one on
             // top. The crosses are 7 and 4 wide, which leaves a white border of 1.5 on each side.
             p.fillRect(r, QColor(1, 33, 105));
             p.setPen(QPen(Qt::white, 4));
             p.drawLine(r.topLeft(), r.bottomRight());
             p.drawLine(r.bottomLeft(), r.topRight());
             p.setPen(QPen(QColor(200, 16, 46), 1.5));
             p.drawLine(r.topLeft(), r.bottomRight());
             p.drawLine(r.bottomLeft(), r.topRight());
             p.fillRect(QRectF(r.center().x() - 3.5, r.top(), 7, r.height()), Qt::white);
             p.fillRect(QRectF(r.left(), r.center().y() - 3.5, r.width(), 7), Qt::white);
             p.fillRect(QRectF(r.center().x() - 2, r.top(), 4, r.height()), QColor(200, 16, 46));
             p.fillRect(QRectF(r.left(), r.center().y() - 2, r.width(), 4), QColor(200, 16, 46));
         }),
         dir, "ctrangl");
    save(flag([](QPainter& p, QRectF r) {
             // With 0.5 the middle band is as high as the two others together.
             horizontal(p, r, QColor(170, 21, 27), QColor(241, 191, 0), QColor(170, 21, 27), 0.5);
         }),
         dir, "ctrspain");
    save(flag([](QPainter& p, QRectF r) {
             vertical(p, r, QColor(0, 146, 70), Qt::white, QColor(206, 43, 55));
         }),
         dir, "ctritaly");
    save(globe(), dir, "ctrmond");
    save(quit(), dir, "sortie");
    save(hand(), dir, "main");
    save(logoStrip(), dir, "logo_strip");
    save(hourglass(), dir, "attente");
    save(key(QColor(110, 200, 90), true), dir, "cleon");
    save(key(QColor(170, 170, 170), false), dir, "cleoff");
    save(key(QColor(230, 180, 40), false), dir, "clef");
    save(walker(false), dir, "marche0");
    save(walker(true), dir, "marche1");

    // The nine buttons of the main menu.
    save(menuIcon(QColor(40, 120, 200),
                  [](QPainter& p) {
                      QPainterPath h;
                      h.moveTo(9, 11);
                      h.cubicTo(9, 19, 13, 23, 21, 23);
                      p.drawPath(h);
                      p.drawLine(QPointF(9, 11), QPointF(12, 9));
                      p.drawLine(QPointF(21, 23), QPointF(23, 20));
                  }),
         dir, "servtele");
    save(menuIcon(QColor(30, 150, 90),
                  [](QPainter& p) {
                      p.drawEllipse(QPointF(14, 14), 6, 6);
                      // The handle starts just beyond the lens: at 45 degrees a circle of radius 6
                      // round (14, 14) passes through about (18.2, 18.2).
                      p.drawLine(QPointF(18.5, 18.5), QPointF(24, 24));
                  }),
         dir, "observ");
    save(menuIcon(QColor(110, 110, 120),
                  [](QPainter& p) {
                      p.drawEllipse(QPointF(16, 16), 4, 4);
                      // Eight teeth, 45 degrees apart, run from radius 6.5 to 9 and stay clear of
                      // the hub of radius 4.
                      for (int i = 0; i < 8; ++i) {
                          const double a = i * M_PI / 4;
                          p.drawLine(QPointF(16 + 6.5 * std::cos(a), 16 + 6.5 * std::sin(a)),
                                     QPointF(16 + 9 * std::cos(a), 16 + 9 * std::sin(a)));
                      }
                  }),
         dir, "pargen");
    save(menuIcon(QColor(160, 90, 30),
                  [](QPainter& p) {
                      for (int i = 0; i < 3; ++i)
                          p.drawLine(QPointF(8, 11 + 5 * i), QPointF(24, 11 + 5 * i));
                      p.drawEllipse(QPointF(12, 11), 1.5, 1.5);
                      p.drawEllipse(QPointF(20, 16), 1.5, 1.5);
                      p.drawEllipse(QPointF(15, 21), 1.5, 1.5);
                  }),
         dir, "parline");
    save(menuIcon(QColor(200, 140, 20),
                  [](QPainter& p) {
                      p.drawEllipse(QPointF(16, 16), 9, 9);
                      p.drawLine(QPointF(16, 16), QPointF(16, 10));
                      p.drawLine(QPointF(16, 16), QPointF(20, 18));
                  }),
         dir, "miseheure");
    save(menuIcon(QColor(170, 40, 40),
                  [](QPainter& p) {
                      p.drawLine(QPointF(10, 22), QPointF(19, 13));
                      // Covers 270 degrees from -45 to 225, leaving the bottom quarter of the
                      // circle open as the jaw of a spanner.
                      p.drawArc(QRectF(16, 7, 9, 9), -45 * 16, 270 * 16);
                  }),
         dir, "maintenance");
    save(menuIcon(QColor(60, 80, 170),
                  [](QPainter& p) {
                      QFont f(QStringLiteral("DejaVu Sans"), 1);
                      f.setBold(true);
                      f.setPixelSize(20);
                      p.setFont(f);
                      p.setPen(Qt::white);
                      p.drawText(QRectF(0, 0, 32, 32), Qt::AlignCenter, QStringLiteral("?"));
                  }),
         dir, "help");
    save(menuIcon(QColor(120, 60, 160),
                  [](QPainter& p) {
                      p.drawRect(QRectF(8, 9, 6, 5));
                      p.drawRect(QRectF(18, 18, 6, 5));
                      p.drawLine(QPointF(11, 14), QPointF(11, 20));
                      p.drawLine(QPointF(11, 20), QPointF(18, 20));
                  }),
         dir, "gengraph");
    save(menuIcon(QColor(90, 90, 90),
                  [](QPainter& p) {
                      // The negative span turns clockwise, 220 degrees from the top of the circle.
                      // The top is (16.5, 9), the point where the two lines of the arrowhead meet.
                      p.drawArc(QRectF(10, 9, 13, 13), 90 * 16, -220 * 16);
                      p.drawLine(QPointF(16.5, 9), QPointF(12, 6));
                      p.drawLine(QPointF(16.5, 9), QPointF(12.5, 12.5));
                  }),
         dir, "retour");
    save(menuIcon(QColor(70, 90, 110),
                  [](QPainter& p) {
                      p.drawRect(QRectF(10, 7, 12, 6));
                      p.drawRoundedRect(QRectF(7, 13, 18, 9), 2, 2);
                      p.drawRect(QRectF(11, 19, 10, 7));
                  }),
         dir, "imprimer");
    save(menuIcon(QColor(40, 110, 200),
                  [](QPainter& p) {
                      QFont f(QStringLiteral("DejaVu Serif"), 1);
                      f.setBold(true);
                      f.setItalic(true);
                      f.setPixelSize(20);
                      p.setFont(f);
                      p.setPen(Qt::white);
                      p.drawText(QRectF(0, 0, 32, 32), Qt::AlignCenter, QStringLiteral("i"));
                  }),
         dir, "info");
    save(menuIcon(QColor(200, 150, 30),
                  [](QPainter& p) {
                      p.drawLine(QPointF(9, 23), QPointF(21, 11));
                      p.drawLine(QPointF(12, 26), QPointF(24, 14));
                      p.drawLine(QPointF(9, 23), QPointF(8, 27));
                      p.drawLine(QPointF(8, 27), QPointF(12, 26));
                  }),
         dir, "pencil");
    save(menuIcon(QColor(40, 140, 160),
                  [](QPainter& p) {
                      p.drawRect(QRectF(8, 8, 16, 16));
                      p.drawLine(QPointF(8, 13), QPointF(24, 13));
                  }),
         dir, "appli");
    save(menuIcon(QColor(150, 60, 140),
                  [](QPainter& p) {
                      p.drawRect(QRectF(8, 11, 16, 11));
                      p.drawLine(QPointF(8, 11), QPointF(16, 17));
                      p.drawLine(QPointF(24, 11), QPointF(16, 17));
                  }),
         dir, "bv");
    // The ACD menu: its parameters (switches), the agents (a head with its
    // headset), the ACD logs (a page of lines) and its About button.
    save(menuIcon(QColor(50, 100, 170),
                  [](QPainter& p) {
                      p.drawRoundedRect(QRectF(8, 9, 16, 6), 3, 3);
                      p.drawRoundedRect(QRectF(8, 18, 16, 6), 3, 3);
                      // Set after the two outlines, so that they stay hollow and just the knobs
                      // are filled.
                      p.setBrush(Qt::white);
                      p.drawEllipse(QPointF(20.5, 12), 2, 2);
                      p.drawEllipse(QPointF(11.5, 21), 2, 2);
                  }),
         dir, "parametre");
    save(menuIcon(QColor(40, 140, 130),
                  [](QPainter& p) {
                      p.drawEllipse(QPointF(16, 13), 4, 4);
                      // Half an ellipse, its upper part, for the shoulders; the next arc is the
                      // headband, stopping 10 degrees short of the horizontal on both sides.
                      p.drawArc(QRectF(9, 19, 14, 12), 0, 180 * 16);
                      p.drawArc(QRectF(10, 6, 12, 13), 10 * 16, 160 * 16);
                      p.drawLine(QPointF(21.5, 15), QPointF(18, 17.5));
                  }),
         dir, "paragent");
    {
        // Painted on its own canvas and not through menuIcon(), as this picture has no coloured
        // disc behind it.
        QImage img = canvas(32, 32);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(70, 70, 70), 1.2));
        p.setBrush(QColor(250, 250, 240));
        p.drawPolygon(QPolygonF{{7, 3}, {20, 3}, {26, 9}, {26, 29}, {7, 29}});
        // An open line for the folded corner, along the cut from (20, 3) to (26, 9); a polyline is
        // not filled, whatever the brush.
        p.drawPolyline(QPolygonF{{20, 3}, {20, 9}, {26, 9}});
        p.setPen(QPen(QColor(40, 90, 170), 1.6));
        // Five lines of text, 3.5 apart from y = 13 to 27; the odd ones stop at x = 19 instead of
        // 23, like the uneven ends of a paragraph.
        for (int i = 0; i < 5; ++i)
            p.drawLine(QPointF(10, 13 + 3.5 * i), QPointF(i % 2 == 0 ? 23 : 19, 13 + 3.5 * i));
        save(img, dir, "trace");
    }
    save(menuIcon(QColor(90, 70, 170),
                  [](QPainter& p) {
                      QFont f(QStringLiteral("DejaVu Serif"), 1);
                      f.setBold(true);
                      f.setPixelSize(19);
                      p.setFont(f);
                      p.drawText(QRectF(0, 1, 32, 32), Qt::AlignCenter, QStringLiteral("i"));
                  }),
         dir, "About");
    // The bin, empty then with a page in it.
    for (const bool full : {false, true}) {
        QImage img = canvas(32, 32);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        // The page comes first, so that the bin and its lid, drawn next, hide its lower part and
        // it seems to stand inside. The bin has the same coordinates in both pictures, so
        // switching between them does not make it jump.
        if (full) {
            p.setBrush(Qt::white);
            p.setPen(QPen(QColor(80, 80, 80), 1));
            p.drawPolygon(QPolygonF{{11, 4}, {21, 6}, {19, 14}, {9, 12}});
        }
        p.setPen(QPen(QColor(60, 60, 60), 1.4));
        p.setBrush(full ? QColor(120, 160, 110) : QColor(170, 170, 170));
        p.drawPolygon(QPolygonF{{7, 11}, {25, 11}, {23, 29}, {9, 29}});
        p.drawLine(QPointF(13, 14), QPointF(13.5, 26));
        p.drawLine(QPointF(19, 14), QPointF(18.5, 26));
        p.drawRect(QRectF(6, 9, 20, 2));
        save(img, dir, full ? "poubon" : "pouboff");
    }
    save(menuIcon(QColor(200, 140, 20),
                  [](QPainter& p) {
                      p.drawEllipse(QPointF(16, 16), 9, 9);
                      p.drawLine(QPointF(16, 16), QPointF(16, 10));
                      // Same face and colour as "miseheure"; this hand, level at y = 16, is what
                      // tells the two apart.
                      p.drawLine(QPointF(16, 16), QPointF(21, 16));
                  }),
         dir, "clock");
    save(menuIcon(QColor(190, 50, 50),
                  [](QPainter& p) {
                      p.drawRect(QRectF(8, 9, 16, 15));
                      p.drawLine(QPointF(8, 13), QPointF(24, 13));
                      // Six day marks, at x = 11.5, 16 and 20.5 on the rows y = 17 and 21. The
                      // round cap of the wide pen turns each point into a dot.
                      for (int r = 0; r < 2; ++r)
                          for (int c = 0; c < 3; ++c)
                              p.drawPoint(QPointF(11.5 + 4.5 * c, 17 + 4 * r));
                  }),
         dir, "calendar");
    // The channel grid's header: a line (a telephone jack on its cord) and
    // a plug-in card (a board with its chips and edge contacts).
    {
        QImage img = canvas(32, 32);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(40, 40, 40), 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        QPainterPath cordon;
        cordon.moveTo(3, 26);
        // The cord ends at (17, 22), inside the area of the jack, which is painted over it
        // afterwards and hides the end.
        cordon.cubicTo(9, 18, 11, 30, 17, 22);
        p.drawPath(cordon);
        p.setPen(QPen(QColor(20, 60, 110), 1.2));
        p.setBrush(QColor(60, 130, 210));
        p.drawRoundedRect(QRectF(15, 6, 14, 17), 2, 2);
        p.setBrush(QColor(230, 240, 250));
        p.drawRect(QRectF(18, 9, 8, 7));
        p.setPen(QPen(QColor(200, 160, 40), 1.2));
        for (int i = 0; i < 3; ++i)
            p.drawLine(QPointF(19.5 + 2.5 * i, 9.5), QPointF(19.5 + 2.5 * i, 12.5));
        save(img, dir, "ligne");
    }
    {
        QImage img = canvas(32, 32);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(20, 80, 40), 1.2));
        p.setBrush(QColor(40, 150, 80));
        p.drawRect(QRectF(3.5, 5.5, 25, 17));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(30, 30, 30));
        p.drawRect(QRectF(7, 9, 7, 7));
        p.drawRect(QRectF(17, 9, 8, 5));
        p.setBrush(QColor(210, 170, 50));
        // Seven contacts 3.2 apart, from x = 5.5 to 26.7, hang from y = 22.5, the board's lower
        // edge (5.5 + 17).
        for (int i = 0; i < 7; ++i)
            p.drawRect(QRectF(5.5 + 3.2 * i, 22.5, 2, 5));
        p.setPen(QPen(QColor(190, 230, 190), 1));
        // The tracks start at the edges of the chips: this one joins the right side of the first,
        // x = 14, to the left side of the second, x = 17.
        p.drawLine(QPointF(14, 12.5), QPointF(17, 12.5));
        p.drawLine(QPointF(10.5, 16), QPointF(10.5, 20));
        p.drawLine(QPointF(21, 14), QPointF(21, 20));
        save(img, dir, "carte");
    }
    // The voicemail menu: general parameters (sliders), distribution lists
    // (one envelope to several lines), statistics (bars).
    save(menuIcon(QColor(60, 110, 190),
                  [](QPainter& p) {
                      for (int i = 0; i < 3; ++i) {
                          const double y = 10 + 6 * i;
                          p.drawLine(QPointF(8, y), QPointF(24, y));
                      }
                      // The knobs come after the three rails and sit on their heights, 10, 16 and
                      // 22; filled white, they cover the line beneath.
                      p.setBrush(Qt::white);
                      p.drawEllipse(QPointF(12, 10), 2, 2);
                      p.drawEllipse(QPointF(20, 16), 2, 2);
                      p.drawEllipse(QPointF(14, 22), 2, 2);
                  }),
         dir, "parbv");
    save(menuIcon(QColor(60, 150, 90),
                  [](QPainter& p) {
                      p.drawRect(QRectF(6, 12, 10, 8));
                      p.drawLine(QPointF(6, 12), QPointF(11, 16));
                      p.drawLine(QPointF(16, 12), QPointF(11, 16));
                      p.drawLine(QPointF(18, 16), QPointF(25, 9));
                      p.drawLine(QPointF(18, 16), QPointF(26, 16));
                      p.drawLine(QPointF(18, 16), QPointF(25, 23));
                  }),
         dir, "listdif");
    save(menuIcon(QColor(170, 90, 40),
                  [](QPainter& p) {
                      p.drawLine(QPointF(8, 25), QPointF(25, 25));
                      // The bars rise from y = 23, above the base line at 25, to 17, 9 and 13:
                      // heights of 6, 14 and 10.
                      p.drawLine(QPointF(11, 23), QPointF(11, 17));
                      p.drawLine(QPointF(16, 23), QPointF(16, 9));
                      p.drawLine(QPointF(21, 23), QPointF(21, 13));
                  }),
         dir, "stat");
    // The campaigns: a descriptor (a page with its schedule), a call list
    // (numbered lines), the launch (play) and the relaunch (play again).
    save(menuIcon(QColor(120, 70, 170),
                  [](QPainter& p) {
                      p.drawPolygon(QPolygonF{{9, 7}, {19, 7}, {23, 11}, {23, 25}, {9, 25}});
                      // A thinner pen than the page outline's, to keep the small details inside
                      // apart.
                      p.setPen(QPen(Qt::white, 1.4));
                      p.drawLine(QPointF(12, 13), QPointF(20, 13));
                      p.drawLine(QPointF(12, 17), QPointF(17, 17));
                      p.drawEllipse(QPointF(18, 20.5), 2.2, 2.2);
                  }),
         dir, "g_camp");
    save(menuIcon(QColor(200, 110, 30),
                  [](QPainter& p) {
                      for (int i = 0; i < 3; ++i) {
                          const double y = 10 + 6 * i;
                          p.drawPoint(QPointF(10, y));
                          p.drawLine(QPointF(14, y), QPointF(23, y));
                      }
                  }),
         dir, "g_liste");
    save(menuIcon(QColor(40, 150, 70),
                  [](QPainter& p) {
                      p.setBrush(Qt::white);
                      p.drawPolygon(QPolygonF{{12, 9}, {23, 16}, {12, 23}});
                  }),
         dir, "lancement");
    save(menuIcon(QColor(30, 120, 150),
                  [](QPainter& p) {
                      // A turn of the arrow round the play sign.
                      p.drawArc(QRectF(8, 8, 16, 16), 30 * 16, 300 * 16);
                      // Without a pen the two triangles keep their exact size.
                      p.setPen(Qt::NoPen);
                      p.setBrush(Qt::white);
                      // The arrowhead. The arc runs 300 degrees from 30 and ends at 330, near
                      // (22.9, 20), moving up and to the right; the tip (24.5, 17.3) points along
                      // that direction. Changing the arc's angles means turning this triangle as
                      // well.
                      p.drawPolygon(QPolygonF{{24.5, 17.3}, {24.3, 25.5}, {17.6, 21.5}});
                      p.drawPolygon(QPolygonF{{14, 12.5}, {20, 16}, {14, 19.5}});
                  }),
         dir, "relance");
    // Wider than high, so the name stands beside the emblem; the next size is higher than wide and
    // has it below.
    save(logo(115, 51), dir, "logo");
    save(logo(81, 129), dir, "logo_apropos");
    return 0;
}
