/*
 * Registers the daily component classes under the names the registry knows them by.
 */
#include "daily/daily_components.h"

#include "daily/cartoon_tile.h"
#include "daily/duration.h"
#include "daily/video_player_controller.h"
#include "daily/daily_fortune_txt.h"
#include "daily/daily_picture.h"
#include "daily/date_in_words.h"
#include "daily/get_the_text_url.h"
#include "daily/painting_gallery.h"
#include "daily/text_link_opener.h"
#include "daily/time_manager.h"
#include "daily/type_writer.h"
#include "engine/scene/reflect.h"

namespace daily {

// The string is given separately from the C++ type, so renaming a class leaves its registered name
// as it was. A new component needs its own line here besides its include.
void registerDailyComponents(engine::Registry& r) {
  r.add<VideoPlayerController>("VideoPlayerController");
  r.add<Duration>("Duration");
  r.add<CartoonTile>("CartoonTile");
  r.add<DailyFortuneTxt>("DailyFortuneTxt");
  r.add<GetTheTextURL>("GetTheTextURL");
  r.add<TypeWriter>("TypeWriter");
  r.add<DailyFortuneIMG>("DailyFortuneIMG");
  r.add<DailyQuiz>("DailyQuiz");
  r.add<TextLinkOpener>("TextLinkOpener");
  r.add<TimeManager>("TimeManager");
  r.add<DateInWords>("DateInWords");
  r.add<PaintingGallery>("PaintingGallery");
}

}  // namespace daily
