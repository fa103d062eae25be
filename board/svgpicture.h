// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "board/picturewidget.h"

#include <QtSvg/QSvgRenderer>

namespace zarnavia {

// An SVG picture from the program's resources, parsed once and stretched to its rectangle.
class SvgPicture : public PictureWidget
{
    Q_OBJECT

public:
    SvgPicture(std::string_view control, const TwipRect &rect, std::string_view resource, QWidget *parent);

    bool isValid() const { return m_renderer.isValid(); }

protected:
    void drawPicture(QPainter &painter, const QSizeF &size) override;

private:
    QSvgRenderer m_renderer;
};

} // namespace zarnavia
