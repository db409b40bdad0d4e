/*
 * Counts an image's pixels that pass a colour test; Red and Blue accept a channel above 200 with
 * the other two below 60, while Green allows the other two up to 140.
 */
#pragma once

// Counting pixels of the drawing colours in rendered pictures.
#include <QImage>

namespace picture_test {

inline int CountPixels(const QImage& image, bool (*match)(QRgb)) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) n += match(image.pixel(x, y));
    }
    return n;
}
inline bool Red(QRgb c) {
    return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60;
}
inline bool Blue(QRgb c) {
    return qBlue(c) > 200 && qRed(c) < 60 && qGreen(c) < 60;
}
inline bool Green(QRgb c) {
    return qGreen(c) > 200 && qRed(c) < 140 && qBlue(c) < 140;
}

}  // namespace picture_test
