/*
 * Reads the sprite manifest into checked SpriteDef values, stopping at the first fault. BookReader
 * loads the palette first, because layers resolve their colours while they are read, then expands
 * each entry's templates as plain JSON and reads the result, so the reading code never sees a
 * template. References between sprites are checked last, when every name is known, and only then
 * do pieces get their size. The reader keeps a reference to the JSON document, which must outlive
 * it; the finished sprites hold their own data.
 */
#include "sprite_book.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <cctype>
#include <set>

#include "manifest.h"

namespace tools {
namespace {

using nlohmann::json;

struct KindInfo {
  const char* name;
  LayerKind kind;
  std::vector<const char*> keys;  // members this kind reads beyond the common ones
};

// The static table is built once and never changes, so the pointers that findKind returns stay
// valid. Its key lists feed the check in readLayer, which refuses a special member such as
// "radius" for a kind unless it is listed here.
const std::vector<KindInfo>& kinds() {
  static const std::vector<KindInfo> table{
      {"circle", LayerKind::Circle, {}},
      {"ellipse", LayerKind::Ellipse, {}},
      {"rect", LayerKind::Rect, {}},
      {"roundrect", LayerKind::RoundRect, {"radius"}},
      {"triangle", LayerKind::Triangle, {"radius"}},
      {"diamond", LayerKind::Diamond, {"radius"}},
      {"polygon", LayerKind::Polygon, {"points", "radius"}},
      {"ngon", LayerKind::Ngon, {"sides", "radius"}},
      {"star", LayerKind::Star, {"sides", "inner", "radius"}},
      {"heart", LayerKind::Heart, {}},
      {"crescent", LayerKind::Crescent, {"inner"}},
      {"cross", LayerKind::Cross, {"inner", "radius"}},
      {"blob", LayerKind::Blob, {"seed"}},
      {"line", LayerKind::Line, {"points", "thickness"}},
      {"arc", LayerKind::Arc, {"radius", "thickness", "from", "to"}},
      {"text", LayerKind::Text, {"text", "height"}},
      {"sprite", LayerKind::Sprite, {"sprite", "flip"}},
  };
  return table;
}

const KindInfo* findKind(const std::string& name) {
  for (const auto& k : kinds())
    if (name == k.name) return &k;
  return nullptr;
}

// Colours: a palette name or #RRGGBB[AA], then optionally +N (N% towards
// white), -N (N% towards black) and @N (N% opacity): "sky", "red-20", "#000000@30".
class Palette {
 public:
  void add(const std::string& name, Rgba c) { named_[name] = c; }

  // Shade comes before opacity, in that order only: "red-20@50" multiplies the channels by 0.8,
  // then alpha by 0.5, while "red@50-20" leaves "-20" unread and is refused. On failure the result
  // is empty and `why` holds the reason.
  std::optional<Rgba> parse(const std::string& spec, std::string& why) const {
    const std::size_t end = spec.find_first_of("+-@", 1);
    const std::string base = spec.substr(0, end);
    std::string rest = end == std::string::npos ? "" : spec.substr(end);
    Rgba c;
    if (isHex(base)) {
      c = hex(base);
    } else if (auto it = named_.find(base); it != named_.end()) {
      c = it->second;
    } else {
      why = isPaletteName(base) ? "unknown colour \"" + base + "\" (not in the palette)"
                                : "bad colour \"" + spec + "\" (a palette name or #RRGGBB[AA], then +N, -N or @N)";
      return std::nullopt;
    }
    int percent = 0;
    if (!rest.empty() && (rest[0] == '+' || rest[0] == '-')) {
      const char sign = rest[0];
      if (!takePercent(rest, percent)) return bad(spec, why);
      const float t = static_cast<float>(percent) / 100.0f, target = sign == '+' ? 1.0f : 0.0f;
      c.r += (target - c.r) * t;
      c.g += (target - c.g) * t;
      c.b += (target - c.b) * t;
    }
    if (!rest.empty() && rest[0] == '@') {
      if (!takePercent(rest, percent)) return bad(spec, why);
      c.a *= static_cast<float>(percent) / 100.0f;
    }
    if (!rest.empty()) return bad(spec, why);
    return c;
  }

  static bool isHex(const std::string& s) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    return std::all_of(s.begin() + 1, s.end(), [](unsigned char ch) { return std::isxdigit(ch); });
  }

  static bool isPaletteName(const std::string& s) {
    return isWord(s) && std::islower(static_cast<unsigned char>(s[0])) &&
           std::none_of(s.begin(), s.end(), [](unsigned char ch) { return std::isupper(ch); });
  }

 private:
  // Reads the sign and 1 to 3 digits at the front of `rest` (at most 100).
  static bool takePercent(std::string& rest, int& percent) {
    // n counts the sign too, so stopping at 4 leaves three digits: "+150" is cut to 100, but
    // "+1000" takes 100 and leaves "0", which makes parse refuse the colour.
    std::size_t n = 1;
    while (n < rest.size() && n < 4 && std::isdigit(static_cast<unsigned char>(rest[n]))) ++n;
    if (n == 1) return false;
    percent = std::min(100, std::stoi(rest.substr(1, n - 1)));
    rest.erase(0, n);
    return true;
  }
  static std::nullopt_t bad(const std::string& spec, std::string& why) {
    why = "bad colour \"" + spec + "\" (a palette name or #RRGGBB[AA], then +N, -N or @N)";
    return std::nullopt;
  }
  // Expects a text that passed isHex, so stoi meets hex digits only: "80" is 128 and gives 128 /
  // 255, about 0.5. Without an alpha pair the colour is opaque.
  static Rgba hex(const std::string& s) {
    auto byte = [&](int i) { return static_cast<float>(std::stoi(s.substr(1 + 2 * i, 2), nullptr, 16)) / 255.0f; };
    return {byte(0), byte(1), byte(2), s.size() == 9 ? byte(3) : 1.0f};
  }
  std::map<std::string, Rgba> named_;
};

// Fills a template: a string that is exactly "$key" becomes the parameter's
// value; "$key" inside a longer string is replaced by its text.
json substitute(const json& node, const json& params, std::set<std::string>& used, const std::string& where) {
  // Each key looked up is noted in `used`, which lets expand refuse parameters that the template
  // never reads. The check must come first, as indexing a const json with an absent key is
  // undefined.
  auto param = [&](const std::string& key) -> const json& {
    if (!params.contains(key)) throw ManifestError(where + ": the template needs parameter \"" + key + "\"");
    used.insert(key);
    return params[key];
  };
  if (node.is_string()) {
    const std::string s = node.get<std::string>();
    auto nameEnd = [&](std::size_t from) {
      std::size_t n = from;
      while (n < s.size() && (std::isalnum(static_cast<unsigned char>(s[n])) || s[n] == '_')) ++n;
      return n;
    };
    // Returning the value itself keeps its JSON type: "$w" with w = 40 gives the number 40, which
    // numeric members need, whereas "w$w" gives the text "w40".
    if (s.size() > 1 && s[0] == '$' && nameEnd(1) == s.size()) return param(s.substr(1));
    std::string out;
    for (std::size_t i = 0; i < s.size();) {
      // A name runs as far as it can, so "$wide" asks for "wide", never for "w". A "$" with no
      // name behind it gives end == i + 1 and is copied as it is. Inserted text is not scanned
      // again.
      const std::size_t end = s[i] == '$' ? nameEnd(i + 1) : i;
      if (end > i + 1) {
        const json& v = param(s.substr(i + 1, end - i - 1));
        out += v.is_string() ? v.get<std::string>() : v.dump();
        i = end;
      } else {
        out += s[i++];
      }
    }
    return out;
  }
  if (node.is_array()) {
    json out = json::array();
    for (const auto& item : node) out.push_back(substitute(item, params, used, where));
    return out;
  }
  if (node.is_object()) {
    json out = json::object();
    for (const auto& [k, v] : node.items()) out[k] = substitute(v, params, used, where);
    return out;
  }
  return node;
}

class BookReader {
 public:
  BookReader(std::string file, const json& doc) : file_(std::move(file)), doc_(doc) {}

  std::vector<SpriteDef> read() {
    for (const auto& [key, value] : doc_.items())
      if (key != "palette" && key != "templates" && key != "sprites")
        throw ManifestError(file_ + ": unknown section \"" + key + "\" (palette, templates, sprites)");
    if (auto it = doc_.find("palette"); it != doc_.end()) {
      if (!it->is_object()) throw ManifestError(file_ + ": \"palette\" must be an object");
      for (const auto& [name, value] : it->items()) {
        if (!Palette::isPaletteName(name))
          throw ManifestError(file_ + ": palette name \"" + name + "\" must be lower case letters, digits and _");
        if (!value.is_string() || !Palette::isHex(value.get<std::string>()))
          throw ManifestError(file_ + ": palette colour \"" + name + "\" must be #RRGGBB or #RRGGBBAA");
        std::string why;
        // isHex has passed, so parse takes its hex branch with nothing left over and cannot come
        // back empty. It also means that a palette colour cannot be built from another one.
        palette_.add(name, *palette_.parse(value.get<std::string>(), why));
      }
    }
    if (auto it = doc_.find("templates"); it != doc_.end() && !it->is_object())
      throw ManifestError(file_ + ": \"templates\" must be an object");
    std::vector<SpriteDef> sprites;
    for (const auto& [name, entry] : requireObject(file_, doc_, "sprites").items()) {
      requireAssetName(file_, "sprite", name);
      sprites.push_back(readSprite(name, expand(name, entry)));
    }
    checkReferences(sprites);
    return sprites;
  }

 private:
  std::string where(const std::string& sprite) const { return file_ + ": sprite \"" + sprite + "\""; }

  // {"use": "card", "text": "A"} becomes the template "card" with its parameters filled.
  json expand(const std::string& name, json entry) const {
    // A template may itself use another, with values already filled in from the outer one. Depths
    // 0 to 3 are expanded and a fifth "use" throws, which also stops a template that uses itself.
    for (int depth = 0; entry.is_object() && entry.contains("use"); ++depth) {
      if (depth == 4) throw ManifestError(where(name) + ": templates nest deeper than 4");
      const json& use = entry["use"];
      const json* templates = doc_.contains("templates") ? &doc_["templates"] : nullptr;
      if (!use.is_string() || !templates || !templates->contains(use.get<std::string>()))
        throw ManifestError(where(name) + ": unknown template " + use.dump());
      json params = entry;
      params.erase("use");
      std::set<std::string> used;
      json filled = substitute((*templates)[use.get<std::string>()], params, used,
                               where(name) + " (template \"" + use.get<std::string>() + "\")");
      for (const auto& [key, value] : params.items())
        if (!used.count(key))
          throw ManifestError(where(name) + ": template \"" + use.get<std::string>() + "\" has no parameter \"" + key +
                              "\"");
      // `use` refers into `entry`, so this assignment must stay last in the loop body.
      entry = std::move(filled);
    }
    return entry;
  }

  SpriteDef readSprite(const std::string& name, const json& entry) const {
    EntryReader r(where(name), entry);
    SpriteDef sprite;
    sprite.name = name;
    // A piece returns early with width and height still 0, since its source may not have been read
    // yet; checkReferences fills them in.
    if (const json* piece = r.find("piece")) {
      EntryReader p(where(name) + " piece", *piece);
      Piece cut;
      cut.of = p.text("of");
      const Point grid = pair(p, "grid", {1, 1}, 1, 16);
      const Point cell = pair(p, "cell", {0, 0}, 0, 15);
      cut.columns = static_cast<int>(grid.x);
      cut.rows = static_cast<int>(grid.y);
      cut.column = static_cast<int>(cell.x);
      cut.row = static_cast<int>(cell.y);
      cut.ghost = p.flag("ghost");
      p.noOtherKeys();
      // Cells count from 0: a grid of [3, 2] has columns 0 to 2 and rows 0 to 1. The test runs on
      // the truncated integers, the same values that are stored.
      if (cut.column >= cut.columns || cut.row >= cut.rows) p.fail("\"cell\" lies outside \"grid\"");
      sprite.piece = cut;
      r.noOtherKeys();
      return sprite;
    }
    // pair does not range-check its fallback, so {0, 0} passes when "size" is absent and the next
    // line reports it.
    const Point size = pair(r, "size", {0, 0}, 1, 4096);
    if (!r.has("size")) r.fail("needs \"size\": [width, height] in pixels");
    sprite.width = static_cast<int>(size.x);
    sprite.height = static_cast<int>(size.y);
    if (const json* layers = r.find("layers")) {
      if (!layers->is_array() || layers->empty()) r.fail("\"layers\" must be a non-empty list");
      for (std::size_t i = 0; i < layers->size(); ++i) {
        EntryReader lr(where(name) + " layer " + std::to_string(i), (*layers)[i]);
        sprite.layers.push_back(readLayer(lr, sprite, false));
      }
      r.noOtherKeys();
    } else {
      // A sprite of one shape: its own members describe the layer.
      json layer = entry;
      // Here "size" means the picture, not the layer's box; left in, it would be read as the box
      // and the margin in readLayer would be lost. lr refers to this copy, which must outlive it,
      // and checks for unknown members in place of r.
      layer.erase("size");
      EntryReader lr(where(name), layer);
      sprite.layers.push_back(readLayer(lr, sprite, true));
    }
    return sprite;
  }

  // The order of reading matters: the kind decides the permitted members, the outline sets the
  // default width, and width and blur set the margin that the default size needs. `single` marks a
  // sprite that is itself one shape.
  Layer readLayer(EntryReader& r, const SpriteDef& sprite, bool single) const {
    const std::string kindName = r.text("kind");
    const KindInfo* info = findKind(kindName);
    // fail does not return, so `info` is not null after this block.
    if (!info) {
      std::string known;
      for (const auto& k : kinds()) known += (known.empty() ? "" : ", ") + std::string(k.name);
      r.fail("unknown kind \"" + kindName + "\" (" + known + ")");
    }
    auto allowed = [&](const char* key) {
      // Compared as strings, because == on two const char* would compare addresses.
      return std::find_if(info->keys.begin(), info->keys.end(), [&](const char* k) { return std::string(k) == key; }) !=
             info->keys.end();
    };
    // Members such as "radius" are read below whatever the kind, which counts them as known, so
    // noOtherKeys could not report one that is out of place.
    for (const char* key : {"radius", "sides", "inner", "thickness", "from", "to", "points", "text", "height",
                            "sprite", "flip", "seed"})
      if (r.has(key) && !allowed(key)) r.fail("\"" + std::string(key) + "\" does not apply to a " + kindName);

    Layer layer;
    layer.kind = info->kind;
    layer.fill = optionalColour(r, "fill");
    layer.fillBottom = optionalColour(r, "fill_bottom");
    layer.outline = optionalColour(r, "outline");
    layer.width = static_cast<float>(r.number("width", layer.outline ? 6 : 0, 0, 200));
    layer.blur = static_cast<float>(r.number("blur", 0, 0, 400));
    layer.opacity = static_cast<float>(r.number("opacity", 1, 0, 1));
    layer.rotate = static_cast<float>(r.number("rotate", 0, -720, 720));
    const float w = static_cast<float>(sprite.width), h = static_cast<float>(sprite.height);
    // A one-shape sprite leaves room for its outline and soft edge.
    const float margin = single ? layer.width / 2 + layer.blur + 2 : 0;
    layer.at = pair(r, "at", {w / 2, h / 2}, -8192, 8192);
    // For one shape on 100 x 100 with an outline of 6 and no blur, margin is 6 / 2 + 0 + 2 = 5 and
    // the default box is 90 x 90. A layer in a list has margin 0 and by default fills the whole
    // sprite.
    layer.size = pair(r, "size", {w - 2 * margin, h - 2 * margin}, 0.5f, 8192);
    layer.radius = static_cast<float>(r.number("radius", 0, 0, 4096));
    layer.sides = static_cast<int>(r.number("sides", 5, 3, 64));
    layer.inner = static_cast<float>(r.number("inner", layer.kind == LayerKind::Cross ? 0.36 : 0.5, 0.05, 0.95));
    layer.thickness = static_cast<float>(r.number("thickness", 8, 0.5, 1000));
    layer.from = static_cast<float>(r.number("from", 0, -720, 720));
    layer.to = static_cast<float>(r.number("to", 180, -720, 720));
    layer.seed = static_cast<int>(r.number("seed", 1, 0, 1000000));
    layer.flip = r.flag("flip");
    layer.clip = r.flag("clip");
    if (layer.clip && (layer.kind == LayerKind::Text || layer.kind == LayerKind::Sprite))
      r.fail("\"clip\" applies to shapes only");
    if (const json* points = r.find("points")) {
      const std::size_t least = layer.kind == LayerKind::Line ? 2 : 3;
      if (!points->is_array() || points->size() < least)
        r.fail("\"points\" must list at least " + std::to_string(least) + " [x, y] pairs");
      for (const auto& p : *points) {
        if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number())
          r.fail("\"points\" must list [x, y] pairs of numbers");
        layer.points.push_back({p[0].get<float>(), p[1].get<float>()});
      }
    } else if (layer.kind == LayerKind::Line || layer.kind == LayerKind::Polygon) {
      r.fail("a " + kindName + " needs \"points\"");
    }
    if (layer.kind == LayerKind::Text) {
      layer.text = r.text("text");
      if (layer.text.empty()) r.fail("\"text\" is empty");
      layer.height = static_cast<float>(r.number("height", 0, 4, 2000));
      // 4 is the smallest height accepted, so 0 can only be the fallback of an absent member.
      if (layer.height == 0) r.fail("a text needs \"height\" (the font size in pixels)");
      // This default must be set before the check below, which would otherwise refuse a text
      // without colours.
      if (!layer.fill) layer.fill = Rgba{0, 0, 0, 1};
    }
    if (layer.kind == LayerKind::Sprite) layer.text = r.text("sprite");
    if (layer.kind == LayerKind::Arc && layer.radius <= 0) r.fail("an arc needs \"radius\"");
    if (!layer.fill && !layer.outline && layer.kind != LayerKind::Sprite)
      r.fail("draws nothing: give it \"fill\" or \"outline\"");
    r.noOtherKeys();
    return layer;
  }

  std::optional<Rgba> optionalColour(EntryReader& r, const char* key) const {
    const json* v = r.find(key);
    // An absent member and "none" give the same empty result, so a caller cannot tell them apart.
    if (!v || (v->is_string() && v->get<std::string>() == "none")) return std::nullopt;
    if (!v->is_string()) r.fail(std::string("\"") + key + "\" must be a colour text");
    std::string why;
    auto c = palette_.parse(v->get<std::string>(), why);
    if (!c) r.fail(std::string("\"") + key + "\": " + why);
    return c;
  }

  static Point pair(EntryReader& r, const char* key, Point fallback, float lo, float hi) {
    const json* v = r.find(key);
    if (!v) return fallback;
    if (!v->is_array() || v->size() != 2 || !(*v)[0].is_number() || !(*v)[1].is_number())
      r.fail(std::string("\"") + key + "\" must be [x, y]");
    const Point p{(*v)[0].get<float>(), (*v)[1].get<float>()};
    if (p.x < lo || p.x > hi || p.y < lo || p.y > hi)
      r.fail(std::string("\"") + key + "\" values must lie from " + std::to_string(static_cast<int>(lo)) + " to " +
             std::to_string(static_cast<int>(hi)));
    return p;
  }

  // Drawn sprites and cut pieces must name sprites of the book, without cycles.
  void checkReferences(std::vector<SpriteDef>& sprites) const {
    // byName points into `sprites`, so the vector must not grow or be reordered while it is in
    // use.
    std::map<std::string, const SpriteDef*> byName;
    for (const auto& s : sprites) byName[s.name] = &s;
    std::map<std::string, int> state;  // 1 = being visited, 2 = done
    // Depth-first walk: meeting a sprite in state 1 means the path has come back to it, as when A
    // draws piece P and P is cut from A. State 2 lets a sprite that several others draw be walked
    // once.
    std::function<void(const SpriteDef&)> visit = [&](const SpriteDef& s) {
      if (state[s.name] == 2) return;
      if (state[s.name] == 1) throw ManifestError(where(s.name) + ": draws itself through other sprites");
      state[s.name] = 1;
      std::vector<std::string> refs;
      if (s.piece) refs.push_back(s.piece->of);
      for (const auto& l : s.layers)
        if (l.kind == LayerKind::Sprite) refs.push_back(l.text);
      for (const auto& ref : refs) {
        auto it = byName.find(ref);
        if (it == byName.end()) throw ManifestError(where(s.name) + ": refers to unknown sprite \"" + ref + "\"");
        if (s.piece && it->second->piece) throw ManifestError(where(s.name) + ": cannot cut a piece out of a piece");
        visit(*it->second);
      }
      state[s.name] = 2;
    };
    for (const auto& s : sprites) visit(s);
    // A piece takes the size of its cell of the picture.
    for (auto& s : sprites) {
      if (!s.piece) continue;
      // The source is never a piece, as visit refused that, so its size is already final whatever
      // the order. Integer division drops the remainder: 100 pixels in 3 columns give pieces 33
      // wide.
      const SpriteDef* source = byName[s.piece->of];
      s.width = source->width / s.piece->columns;
      s.height = source->height / s.piece->rows;
    }
  }

  std::string file_;
  const json& doc_;
  Palette palette_;
};

}  // namespace

SpriteBook SpriteBook::load(const std::filesystem::path& path) {
  const json doc = loadManifest(path);
  SpriteBook book;
  book.sprites_ = BookReader(path.filename().string(), doc).read();
  // The index stores positions in sprites_, so the two must change together.
  for (std::size_t i = 0; i < book.sprites_.size(); ++i) book.index_[book.sprites_[i].name] = i;
  return book;
}

}  // namespace tools
