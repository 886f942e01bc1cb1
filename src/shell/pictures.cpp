#include "shell/pictures.h"

namespace escort {

// Not built yet.
void draw_title_picture(Game& g) { (void)g; }
void draw_destroyer_picture(Game& g) { (void)g; }

}  // namespace escort
