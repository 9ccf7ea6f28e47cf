/*
 * Clears the two counters that paced_interstitial tests, then schedules the reminder through the
 * notification service when enabled. The channel is registered first because the reminder is sent
 * to it by its id.
 */
#include "game/services/NotificationManager.h"

#include "engine/services/clock.h"
#include "engine/services/notifications.h"
#include "engine/services/services.h"
#include "engine/store/store.h"

namespace game {

void NotificationManager::awake() {
  engine::Store& st = engine::store();
  st.set_int("CountShowAds_Win", 0);
  st.set_int("CountShowAds_Shop", 0);
  st.flush();
}

void NotificationManager::on_enable() {
  if (_checknotification) return;
  engine::Services* s = engine::Services::find();
  if (!s) return;
  engine::Notifications& n = s->notifications();
  n.register_channel({"channel_id", "Default Channel", engine::Importance::high, "Generic notifications"});
  engine::Notification reminder;
  reminder.title = "Quillo Hero!";
  reminder.text = "Help Quillo escape from the grumpy Inspector!";
  reminder.fire_time = s->clock().now() + kRemindIn;
  reminder.small_icon = "icon_small";
  reminder.large_icon = "icon_large";
  n.send(reminder, "channel_id");
  // Set only after sending, so an enabling that found no services tries again next time, while
  // later ones send no second reminder.
  _checknotification = true;
}

}  // namespace game
