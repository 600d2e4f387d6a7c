#include "service/dates_pass.h"

#include "app/app_state.h"
#include "app/services.h"
#include "lifeadmin/refresh/refresh_deadlines.h"
#include "platform/cloud_placeholders.h"

namespace quorvel {

void run_dates_pass(AppHandle& app, const Clock& clock) {
  {
    DbGuard db = app.state->lock_db();
    (void)refresh_deadlines_from_index(*db, clock, CloudPlaceholders::system());
  }
  services().refresh_tray(app);
}

}  // namespace quorvel
