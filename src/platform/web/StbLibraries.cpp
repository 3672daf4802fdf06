// The browser build's copy of the stb libraries. On the desktop they come compiled from
// Debian's libstb; emscripten cannot link that, so this one file compiles their
// implementations from the same headers.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_image.h>
#include <stb_image_write.h>
#include <stb_truetype.h>
