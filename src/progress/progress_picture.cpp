/*
 * Paints a child's figures onto one texture of 1280 by 980 pixels. pictureOf() makes a Sheet,
 * which starts as blank paper, hands it to one painter per section and moves the finished texture
 * out at the end. The painters share nothing but that sheet and work at fixed coordinates with y
 * counted from the top, so a section that grows must be checked against its neighbours. Level rows
 * are placed by rowAt(), which also serves the two rectangles offered to a page, so drawn rows and
 * controls stay aligned.
 */
#include "progress/progress_picture.h"

#include <algorithm>
#include <string>

#include "progress/pixel_font.h"

namespace progress {

namespace {
using engine::Color32;

constexpr Color32 kPaper{255, 248, 238, 255};
constexpr Color32 kInk{52, 48, 70, 255};
constexpr Color32 kFaint{222, 216, 206, 255};
constexpr Color32 kBlue{72, 140, 230, 255};
constexpr Color32 kGreen{86, 180, 96, 255};
constexpr Color32 kOrange{246, 150, 60, 255};
constexpr Color32 kYellow{250, 200, 40, 255};
constexpr Color32 kPurple{150, 100, 210, 255};
constexpr int kLabel = 3;  // font scale of headings
constexpr int kSmall = 2;

// Rectangles are given with y counted from the top, as the picture is read.
class Sheet {
 public:
  Sheet() : picture_("progress", kPictureWidth, kPictureHeight) { fill(0, 0, kPictureWidth, kPictureHeight, kPaper); }

  // Clips to the picture's edges, then flips: the texture's rows are filled bottom up, so t = 0
  // lands in row 979. A height of 0 paints nothing, which is how a bar without a value stays
  // invisible.
  void fill(int x, int top, int w, int h, Color32 c) {
    auto& px = picture_.pixels();
    const int x0 = std::max(x, 0), x1 = std::min(x + w, kPictureWidth);
    const int t0 = std::max(top, 0), t1 = std::min(top + h, kPictureHeight);
    for (int t = t0; t < t1; ++t) {
      const int row = kPictureHeight - 1 - t;
      std::fill(px.begin() + row * kPictureWidth + x0, px.begin() + row * kPictureWidth + x1, c);
    }
  }
  void text(std::string_view s, int x, int top, int scale = kSmall, Color32 c = kInk) {
    drawText(picture_, s, x, top, scale, c);
  }
  // Moves the texture out, so this must be the last use of the sheet.
  engine::Texture take() { return std::move(picture_); }

 private:
  engine::Texture picture_;
};

// The bar's length for `value` of `most` over `room` pixels; a value above 0 always shows.
int lengthOf(int value, int most, int room) {
  if (value <= 0 || most <= 0) return 0;
  // With 210 pixels for 30 minutes, 12 gives 84. 1 of 1000 would round down to 0 and is lifted to
  // 2, while a value above the maximum is held to the full room. The product is taken in long long
  // so that large counts do not overflow.
  return std::max(2, static_cast<int>(static_cast<long long>(room) * std::min(value, most) / most));
}

void minutes(Sheet& s, const Figures& f, int x, int top) {
  s.text("MINUTES A DAY", x, top, kLabel);
  // The scale covers at least 30 minutes, so a quiet fortnight keeps low bars: 10 minutes stands
  // 70 pixels high, not the full 210.
  const int floor = top + 280, room = 210, most = std::max(30, *std::max_element(f.minutesPerDay.begin(), f.minutesPerDay.end()));
  s.fill(x, floor, 560, 3, kInk);
  s.text("2 WEEKS AGO", x, floor + 10);
  s.text("TODAY", x + 566 - textWidth("TODAY", kSmall), floor + 10);
  for (std::size_t d = 0; d < f.minutesPerDay.size(); ++d) {
    // Bars are 30 wide and start 40 apart; with fourteen days the last one ends at x + 556, inside
    // the floor line of 560.
    const int bx = x + 6 + static_cast<int>(d) * 40, h = lengthOf(f.minutesPerDay[d], most, room);
    const bool today = d + 1 == f.minutesPerDay.size();
    s.fill(bx, floor - h, 30, h, today ? kPurple : kBlue);
    if (f.minutesPerDay[d] > 0) {
      const std::string n = std::to_string(f.minutesPerDay[d]);
      s.text(n, bx + 15 - textWidth(n, kSmall) / 2, floor - h - 20);
    }
  }
}

void mostPlayed(Sheet& s, const Figures& f, int x, int top) {
  s.text("PLAYED MOST", x, top, kLabel);
  const std::size_t shown = std::min<std::size_t>(f.mostPlayed.size(), 5);
  // The first entry sets the scale, so the list is expected with the most visits first. An empty
  // list takes 1, because front() needs an element.
  const int most = shown ? f.mostPlayed.front().visits : 1;
  for (std::size_t i = 0; i < shown; ++i) {
    const int row = top + 44 + static_cast<int>(i) * 48;
    s.text(f.mostPlayed[i].name, x, row + 8);
    const int w = lengthOf(f.mostPlayed[i].visits, most, 280);
    s.fill(x + 190, row, w, 30, kOrange);
    s.text(std::to_string(f.mostPlayed[i].visits), x + 200 + w, row + 8);
  }
}

void grid(Sheet& s, const Figures& f, int x, int top) {
  s.text("RIGHT AT THE FIRST TRY", x, top, kLabel);
  auto cell = [&](int i, int row, const std::string& mark, bool known) {
    const int cx = x + (i % 13) * 44, ct = top + 36 + (row + i / 13) * 44;
    s.fill(cx, ct, 40, 40, known ? kGreen : kFaint);
    s.text(mark, cx + 20 - textWidth(mark, kSmall) / 2, ct + 13, kSmall, known ? kPaper : kInk);
  };
  for (std::size_t l = 0; l < f.letters.size(); ++l)
    cell(static_cast<int>(l), 0, std::string(1, static_cast<char>('A' + l)), f.letters[l]);
  for (std::size_t n = 0; n < f.numbers.size(); ++n) cell(static_cast<int>(n), 2, std::to_string(n), f.numbers[n]);
}

void math(Sheet& s, const Figures& f, int x, int top) {
  s.text("MATH RIGHT AT THE FIRST TRY", x, top, kLabel);
  for (std::size_t i = 0; i < f.math.size(); ++i) {
    // Every topic's row fits above the levels: nine of them end at 688.
    const int row = top + 40 + static_cast<int>(i) * 27;
    const Topic& t = f.math[i];
    s.text(t.name, x, row + 4);
    s.fill(x + 120, row, 320, 22, kFaint);
    s.fill(x + 120, row, lengthOf(t.right, t.asked, 320), 22, kGreen);
    // A topic not asked yet shows 0% instead of dividing by zero. The division drops the fraction,
    // so 2 right of 3 reads 66%.
    s.text(std::to_string(t.asked ? 100 * t.right / t.asked : 0) + "%", x + 452, row + 4);
  }
}

// On the heading's line, at the right: the count, and a small diamond per star up to a row's worth.
void stars(Sheet& s, const Figures& f, int x, int top) {
  const std::string label = "STARS " + std::to_string(f.stars);
  s.text(label, x, top, kLabel);
  const int first = x + textWidth(label, kLabel) + 24;
  // Diamonds are 17 wide at most and 23 apart, up to 20 pixels from the right edge: with first at
  // 900, (1260 - 900) / 23 allows 15. A longer label leaves fewer, and the number in it still
  // tells the full count.
  for (int i = 0; i < std::min(f.stars, (kPictureWidth - 20 - first) / 23); ++i) {
    const int cx = first + i * 23, ct = top + 2;
    for (int r = 0; r < 18; ++r) {
      const int half = r < 9 ? r : 17 - r;
      s.fill(cx - half, ct + r, 2 * half + 1, 1, kYellow);
    }
  }
}

// The levels take the width of the picture below the grid and the math, in two columns.
constexpr int kLevelsTop = 700, kLevelRow = 38, kLevelColumn = 640;

// Where row `row` of `rows` begins, y counted from the picture's top.
PictureRect rowAt(std::size_t row, std::size_t rows) {
  // Seven rows give a first column of four, so row 4 opens the second column at x = 680. The lower
  // bound of 1 keeps the division below valid when there are no rows.
  const std::size_t aColumn = std::clamp<std::size_t>((rows + 1) / 2, 1, kMostLevelRows / 2);
  const int column = static_cast<int>(row / aColumn), inColumn = static_cast<int>(row % aColumn);
  return {40 + column * kLevelColumn, kLevelsTop + kLevelRow + inColumn * kLevelRow, 590, 24};
}

void levelSteps(Sheet& s, const Figures& f) {
  s.text("LEVELS", 40, kLevelsTop, kLabel);
  const std::size_t rows = std::min(f.levels.size(), kMostLevelRows);
  for (std::size_t i = 0; i < rows; ++i) {
    const PictureRect r = rowAt(i, rows);
    // With a top of 4 the last step ends at r.x + 428, just before the control at r.x + 436.
    const Level& l = f.levels[i];
    s.text(std::string(l.title) + (l.fixed ? " (FIXED)" : ""), r.x, r.top + 6);
    // Room for a title of 24 letters, then four steps before the control.
    for (int k = 1; k <= l.top; ++k) s.fill(r.x + 296 + (k - 1) * 34, r.top, 30, 24, k <= l.level ? kPurple : kFaint);
  }
}

// The heading as large as its line leaves room for, left of the stars.
void heading(Sheet& s, std::string_view text) {
  const std::string line = "PROGRESS" + (text.empty() ? std::string() : " - " + std::string(text));
  // A line of 600 pixels from x = 40 ends at 640, which leaves a gap before the stars at 680.
  s.text(line, 40, 24, textWidth(line, 4) <= 600 ? 4 : kLabel);
}
}  // namespace

engine::Texture pictureOf(const Figures& f, std::string_view title) {
  Sheet s;
  heading(s, title);
  stars(s, f, 680, 28);
  minutes(s, f, 40, 80);
  mostPlayed(s, f, 680, 80);
  grid(s, f, 40, 410);
  math(s, f, 680, 410);
  levelSteps(s, f);
  return s.take();
}

PictureRect levelControlIn(std::size_t row, std::size_t rows) {
  const PictureRect r = rowAt(row, rows);
  // Ends at r.x + 590, the row's right edge. Four pixels more above and below make it 32 high, and
  // with rows 38 apart neighbours keep a gap of 6.
  return {r.x + 436, r.top - 4, 154, 32};
}

PictureRect levelRowIn(std::size_t row, std::size_t rows) {
  const PictureRect r = rowAt(row, rows);
  return {r.x, r.top - 4, r.width, 32};
}

}  // namespace progress
