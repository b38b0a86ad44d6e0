#pragma once
// The table of the app's drawn pictures: one entry per file of assets/, each with its pixel
// size and the function that paints it. Add a picture by writing its function in assets.cpp and
// one line in the table.
#include <QImage>
#include <QPainter>
#include <vector>

namespace assetgen {

struct Asset {
  const char* file;  // the name under assets/
  int width, height;  // pixels
  void (*draw)(QPainter& p, double w, double h);
};

const std::vector<Asset>& assets();

// The picture of one entry, on a transparent background.
QImage render(const Asset& asset);

}  // namespace assetgen
