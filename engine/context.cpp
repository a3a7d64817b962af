/*
 * Rereads the settings file and copies two of its values into the dialogue state.
 */
#include "engine/context.h"

#include "common/settings_file.h"

namespace talven {

void refresh_settings(Context& ctx) {
  const Settings settings = read_settings(ctx.root, ctx.problems);
  ctx.state.text_only = settings.text_only;
  ctx.state.user_name = settings.user_name;
}

}  // namespace talven
