// Entry points whose parts have not landed yet: inert answers.
#include "native/api.h"

extern "C" {
// Returns -1 straight away without calling any callback or touching the user pointer;
// lime_audio_play below answers with the same -1.
LIME_EXPORT int lime_app_exec(const lime_app_callbacks*, void*, int) { return -1; }
LIME_EXPORT void lime_app_quit(int) {}
LIME_EXPORT void lime_app_set_frame_rate(int) {}
LIME_EXPORT double lime_time_ms(void) { return 0; }
// Always null, so a caller has no window to pass to the window, texture and render functions that
// follow.
LIME_EXPORT lime_window* lime_window_create(const lime_window_config*) { return nullptr; }
LIME_EXPORT void lime_window_close(lime_window*) {}
LIME_EXPORT void lime_window_set_title(lime_window*, const char*) {}
LIME_EXPORT void lime_window_get_size(lime_window*, int*, int*) {}
// A scale of 1 rather than 0, so sizes multiplied or divided by it stay unchanged.
LIME_EXPORT double lime_window_get_scale(lime_window*) { return 1; }
LIME_EXPORT int lime_window_get_fullscreen(lime_window*) { return 0; }
LIME_EXPORT void lime_window_set_fullscreen(lime_window*, int) {}
LIME_EXPORT void lime_window_set_cursor(lime_window*, int) {}
// A string literal with static storage: the caller may keep the pointer and must not free it.
LIME_EXPORT const char* lime_window_get_context_type(lime_window*) { return "software"; }
// No texture is made whatever the pixels; update and destroy accept any handle and do nothing.
LIME_EXPORT lime_texture* lime_texture_create(lime_window*, int, int, const uint32_t*) { return nullptr; }
LIME_EXPORT void lime_texture_update(lime_texture*, const uint32_t*) {}
LIME_EXPORT void lime_texture_destroy(lime_texture*) {}
LIME_EXPORT void lime_render_begin(lime_window*, uint32_t) {}
LIME_EXPORT void lime_render_draw(lime_window*, lime_texture*, const double*, double, int) {}
LIME_EXPORT void lime_render_present(lime_window*) {}
// 0 tells the caller that nothing was written to its buffer.
LIME_EXPORT int lime_render_read_pixels(lime_window*, int, int, int, int, uint32_t*) { return 0; }
// Null for any data; duration, play and free ignore the handle they get.
LIME_EXPORT lime_audio* lime_audio_decode(const unsigned char*, size_t) { return nullptr; }
LIME_EXPORT void lime_audio_free(lime_audio*) {}
LIME_EXPORT double lime_audio_duration_ms(lime_audio*) { return 0; }
LIME_EXPORT int lime_audio_play(lime_audio*, int, double, double) { return -1; }
LIME_EXPORT void lime_audio_pause_all(void) {}
LIME_EXPORT void lime_audio_resume_all(void) {}
}
