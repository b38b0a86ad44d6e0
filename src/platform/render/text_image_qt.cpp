#include "platform/render/text_image_qt.h"

#include <sys/stat.h>

#include <QCoreApplication>
#include <QFontDatabase>
#include <QImageReader>
#include <QTextOption>
#include <cmath>
#include <list>
#include <optional>
#include <unordered_map>

#include "platform/render/run_breaks.h"

namespace qv {

namespace {
constexpr qreal kUnwrappedWidth = 1e6;

struct Families {
  QString regular = "Roboto";
  QString bold = "Roboto";
};

const Families& families() {
  static Families f = [] {
    Families r;
    const char* dirs[] = {"/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/",
                          "/usr/share/fonts/truetype/roboto/hinted/"};
    for (const char* d : dirs) {
      int reg = QFontDatabase::addApplicationFont(QString(d) + "Roboto-Regular.ttf");
      int bold = QFontDatabase::addApplicationFont(QString(d) + "Roboto-Bold.ttf");
      if (reg >= 0) {
        auto fams = QFontDatabase::applicationFontFamilies(reg);
        if (!fams.isEmpty()) r.regular = fams.first();
      }
      if (bold >= 0) {
        auto fams = QFontDatabase::applicationFontFamilies(bold);
        if (!fams.isEmpty()) r.bold = fams.first();
      }
      if (reg >= 0) break;
    }
    return r;
  }();
  return f;
}
}  // namespace

QFont fontFor(const std::string& name, float size) {
  const Families& f = families();
  bool bold = name == kFontRobotoBold || name == kSystemFontBold;
  QFont font(bold ? f.bold : f.regular);
  font.setWeight(bold ? QFont::Bold : QFont::Normal);
  // Sizes are in content points; one point is one unit of the content area.
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(size))));
  font.setHintingPreference(QFont::PreferNoHinting);
  return font;
}

namespace {

std::shared_ptr<const TextLayout> layOut(const TextLayoutSpec& spec) {
  auto tl = std::make_shared<TextLayout>();
  tl->font = fontFor(spec.font, spec.size);
  QString text = QString::fromStdString(spec.text);
  text.replace('\n', QChar::LineSeparator);
  RunBreaks breaks;
  if (spec.wrapWidth > 0) {
    breaks = breakLongRuns(text);
    text = std::move(breaks.text);
  }
  tl->layout = std::make_unique<QTextLayout>(text, tl->font);
  QTextOption opt;
  opt.setWrapMode(spec.wrapWidth > 0 ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
  Qt::Alignment al = spec.align == TextAlign::Center  ? Qt::AlignHCenter
                     : spec.align == TextAlign::Right ? Qt::AlignRight
                                                      : Qt::AlignLeft;
  opt.setAlignment(al);
  tl->layout->setTextOption(opt);
  tl->layout->setCacheEnabled(true);
  tl->layout->beginLayout();
  qreal y = 0, maxW = 0;
  while (true) {
    QTextLine line = tl->layout->createLine();
    if (!line.isValid()) break;
    // A line is only laid out once it has a width; an unwrapped one gets room for any text and
    // is narrowed to the widest line below.
    line.setLineWidth(spec.wrapWidth > 0 ? spec.wrapWidth : kUnwrappedWidth);
    if (spec.wrapWidth > 0) fillPastInsertedBreak(line, breaks, spec.wrapWidth);
    line.setPosition(QPointF(0, y));
    y += line.height();
    maxW = std::max(maxW, line.naturalTextWidth());
  }
  tl->layout->endLayout();
  if (spec.wrapWidth <= 0) {
    // Lines of an unwrapped text are laid out at their natural width.
    for (int i = 0; i < tl->layout->lineCount(); ++i) tl->layout->lineAt(i).setLineWidth(maxW);
  }
  tl->size = Size{static_cast<float>(spec.wrapWidth > 0 ? spec.wrapWidth : maxW), static_cast<float>(y)};
  return tl;
}

struct SpecHash {
  size_t operator()(const TextLayoutSpec& s) const {
    size_t h = std::hash<std::string>{}(s.text);
    auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
    mix(std::hash<std::string>{}(s.font));
    mix(std::hash<float>{}(s.size));
    mix(std::hash<float>{}(s.wrapWidth));
    mix(static_cast<size_t>(s.align));
    return h;
  }
};

// Texts laid out before, for the next layout of the same text in the same font, size, width and
// alignment: a list lays out its rows' texts again whenever it draws them (a conversation opened
// again, rows scrolled back into view). The least recently used goes first once it is full.
class LayoutCache {
 public:
  std::shared_ptr<const TextLayout> get(const TextLayoutSpec& spec) {
    if (spec.text.size() > kTextLayoutCacheMaxBytes) return layOut(spec);
    if (auto it = index_.find(spec); it != index_.end()) {
      order_.splice(order_.begin(), order_, it->second);
      return it->second->second;
    }
    auto layout = layOut(spec);
    order_.emplace_front(spec, layout);
    index_.emplace(order_.front().first, order_.begin());
    if (order_.size() > kTextLayoutCacheSize) {
      index_.erase(order_.back().first);
      order_.pop_back();
    }
    return layout;
  }

 private:
  using Entry = std::pair<TextLayoutSpec, std::shared_ptr<const TextLayout>>;
  std::list<Entry> order_;  // most recently used first
  std::unordered_map<TextLayoutSpec, std::list<Entry>::iterator, SpecHash> index_;
};

// The cache lives while the Qt application does: its layouts hold fonts, which must go before
// the application's font database.
LayoutCache* gLayoutCache = nullptr;
void dropLayoutCache() {
  delete gLayoutCache;
  gLayoutCache = nullptr;
}

}  // namespace

std::shared_ptr<const TextLayout> layoutText(const TextLayoutSpec& spec) {
  if (!gLayoutCache) {
    gLayoutCache = new LayoutCache;
    qAddPostRoutine(dropLayoutCache);
  }
  return gLayoutCache->get(spec);
}

Size layoutSize(const TextLayout& layout) {
  return layout.size;
}

Size measureText(const TextLayoutSpec& spec) {
  return layoutSize(*layoutText(spec));
}

namespace {

// Pictures decoded before and still shown somewhere, by path, with the file as it was then (its
// inode, size and modification time): a list draws the same icons and avatars in many rows, and rows
// are made again as they scroll in. A file written anew (a new inode or time) is decoded again.
struct FileIdentity {
  ino_t inode = 0;
  off_t size = -1;
  int64_t modifiedNs = 0;
  bool operator==(const FileIdentity&) const = default;
};

std::optional<FileIdentity> identityOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return FileIdentity{st.st_ino, st.st_size, int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

struct DecodedPicture {
  std::weak_ptr<const ImageData> data;
  FileIdentity file;
};

std::shared_ptr<const ImageData> decodeFile(const QString& path, std::string* error) {
  QImageReader reader(path);
  reader.setAutoTransform(true);
  QImage img = reader.read();
  if (img.isNull()) {
    if (error) *error = "cannot decode image: " + reader.errorString().toStdString();
    return nullptr;
  }
  auto d = std::make_shared<ImageData>();
  d->opaque = !img.hasAlphaChannel();
  d->image = img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  return d;
}

}  // namespace

std::shared_ptr<const ImageData> decodeImage(const std::string& path, std::string* error) {
  static std::unordered_map<std::string, DecodedPicture> decoded;
  const QString file = QString::fromStdString(path);
  const std::optional<FileIdentity> id = identityOf(path);
  if (!id) return decodeFile(file, error);  // for its error message
  auto it = decoded.find(path);
  if (it != decoded.end() && it->second.file == *id)
    if (auto d = it->second.data.lock()) return d;
  auto d = decodeFile(file, error);
  if (!d) return d;
  // Drop the entries whose pictures are gone before the map grows past what is shown.
  if (decoded.size() > 256) std::erase_if(decoded, [](const auto& e) { return e.second.data.expired(); });
  decoded[path] = DecodedPicture{d, *id};
  return d;
}

std::shared_ptr<const ImageData> imageDataFrom(QImage image) {
  auto d = std::make_shared<ImageData>();
  d->opaque = !image.hasAlphaChannel();
  d->image = image.format() == QImage::Format_ARGB32_Premultiplied
                 ? std::move(image)
                 : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  return d;
}

Size imageSize(const ImageData& image) {
  return Size{static_cast<float>(image.image.width()), static_cast<float>(image.image.height())};
}

}  // namespace qv
