/* The native module's C ABI: window and event loop, drawing, picture, font and audio decoding,
 * audio output. The program loads the module by name at start-up, refuses it unless its
 * lime_api_version is this build's, and resolves every entry point listed in LIME_NATIVE_API into
 * one table (lime::system::NativeApi); nothing else crosses.
 *
 * Conventions:
 * - Pixels are 32-bit 0xAARRGGBB with straight (not premultiplied) alpha, rows top to bottom,
 *   no padding between rows.
 * - Every function is called on the main thread only. Callbacks are delivered on the main thread,
 *   from inside lime_app_exec.
 * - Handles are opaque; each *_create/_open/_decode has its matching *_destroy/_close/_free.
 * - Returned strings stay valid until the next call of the same function on the same handle.
 */
#ifndef QUILLFEN_NATIVE_API_H
#define QUILLFEN_NATIVE_API_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(_WIN32)
#define LIME_EXPORT __declspec(dllexport)
#else
#define LIME_EXPORT __attribute__((visibility("default")))
#endif

typedef struct lime_window lime_window;
typedef struct lime_texture lime_texture;
typedef struct lime_font lime_font;
typedef struct lime_audio lime_audio;

/* What a window is made from. Booleans are 0 or 1. */
typedef struct lime_window_config {
    const char* title;
    int width, height; /* window coordinates; taken into 1..16384 */
    int fullscreen, resizable, borderless, hidden, maximized, minimized, always_on_top, allow_high_dpi;
    int hardware; /* 1: OpenGL rendering; 0: software rendering */
    int vsync, depth, stencil;
    int antialiasing; /* 0 none; 2..3 multisampling; 4 or more high-quality multisampling */
    int color_depth;  /* 32 asks for a 32-bit colour buffer; anything else leaves it to the platform */
    int has_background;
    uint32_t background; /* 0xRRGGBB when has_background; otherwise the stage is cleared transparent */
} lime_window_config;

enum lime_mouse_event_type { LIME_MOUSE_DOWN = 0, LIME_MOUSE_UP = 1, LIME_MOUSE_MOVE = 2 };

enum lime_window_event_type {
    LIME_WINDOW_ACTIVATE = 0,
    LIME_WINDOW_DEACTIVATE = 1,
    LIME_WINDOW_RESIZE = 2,     /* width, height: the new size in window coordinates */
    LIME_WINDOW_CLOSE = 3,      /* a close request (window manager, Alt+F4): the program decides */
    LIME_WINDOW_FULLSCREEN = 4, /* width = 1 entering full screen, 0 leaving it */
    LIME_WINDOW_MOUSE_LEAVE = 5
};

enum lime_cursor { LIME_CURSOR_ARROW = 0, LIME_CURSOR_POINTER = 1 };

typedef struct lime_app_callbacks {
    /* Once per frame, before render; delta_ms since the previous update. */
    void (*update)(void* user, double delta_ms);
    /* Once per frame, after update: the program draws and presents its windows here. */
    void (*render)(void* user);
    /* x, y in window coordinates; button 0 left, 1 middle, 2 right. */
    void (*mouse)(void* user, lime_window* window, int type, double x, double y, int button);
    void (*window_event)(void* user, lime_window* window, int type, int width, int height);
    /* A voice started by lime_audio_play has ended: its last pass finished, or its sound was freed.
       The channel is not handed out again before this report. */
    void (*sound_complete)(void* user, int channel);
} lime_app_callbacks;

typedef struct lime_font_metrics {
    int ascender, descender, height, num_glyphs, underline_position, underline_thickness, units_per_em;
} lime_font_metrics;

/* A rasterised glyph: 8-bit coverage, `pitch` bytes per row. Valid until the next glyph call. */
typedef struct lime_glyph {
    int width, height, pitch;
    int bearing_x, bearing_y; /* from the pen position on the baseline to the bitmap's top left;
                                 bearing_y counts upward (the top row is bearing_y above the baseline) */
    double advance;           /* pen advance in pixels, unrounded */
    const unsigned char* coverage;
} lime_glyph;

/* X(return type, name, parameter list, argument names, failure value) for every entry point, in
 * one list: the module generates the exported functions from it, the loader resolves them by these
 * names. No C++ exception or allocation failure crosses an entry point: the function then returns
 * its failure value (entry points of type void return nothing) and writes an error text, the
 * entry point's name and what failed, to stderr and as lime_get_error's text. */
#define LIME_NOTHING /* the failure value of an entry point of type void */
#define LIME_NATIVE_API(X)                                                                                   \
    /* event loop and time. exec runs until quit and returns its code; -1 when called from inside            \
       itself. Close requests are only reported; a system quit request with no window open ends the          \
       loop with 0. quit: no further callback is made and exec returns. frame_rate <= 0 runs frames          \
       back to back. */                                                                                      \
    X(int, lime_app_exec, (const lime_app_callbacks* callbacks, void* user, int frame_rate),                 \
      (callbacks, user, frame_rate), -1)                                                                     \
    X(void, lime_app_quit, (int exit_code), (exit_code), LIME_NOTHING)                                       \
    X(void, lime_app_set_frame_rate, (int frame_rate), (frame_rate), LIME_NOTHING)                           \
    X(double, lime_time_ms, (void), (), 0.0)                                                                 \
    /* windows */                                                                                            \
    X(lime_window*, lime_window_create, (const lime_window_config* config), (config), NULL)                  \
    X(void, lime_window_close, (lime_window * window), (window), LIME_NOTHING)                               \
    X(void, lime_window_set_title, (lime_window * window, const char* title), (window, title), LIME_NOTHING) \
    X(void, lime_window_get_size, (lime_window * window, int* width, int* height), (window, width, height),  \
      LIME_NOTHING)                                                                                          \
    X(double, lime_window_get_scale, (lime_window * window), (window), 1.0)                                  \
    X(int, lime_window_get_fullscreen, (lime_window * window), (window), 0)                                  \
    X(void, lime_window_set_fullscreen, (lime_window * window, int fullscreen), (window, fullscreen),        \
      LIME_NOTHING)                                                                                          \
    X(void, lime_window_set_cursor, (lime_window * window, int cursor), (window, cursor), LIME_NOTHING)      \
    X(const char*, lime_window_get_context_type, (lime_window * window), (window),                           \
      "software") /* "opengl" or "software" */                                                               \
    /* drawing: begin clears, draw composites, present shows the frame. Window pixels here are the           \
       drawable's (window size times lime_window_get_scale). A texture draws only on its own window;         \
       once that window is closed the texture is inert until destroyed. */                                   \
    X(lime_texture*, lime_texture_create,                                                                    \
      (lime_window * window, int width, int height, const uint32_t* pixels),                                 \
      (window, width, height, pixels), NULL)                                                                 \
    /* the texture lime_texture_create would make from lime_image_decode_into's pixels of the data           \
       (transparent when they do not decode at width x height), decoded a band of rows at a time:            \
       no picture-sized pixels are made */                                                                   \
    X(lime_texture*, lime_texture_create_from_image,                                                         \
      (lime_window * window, const unsigned char* data, size_t size, int width, int height),                 \
      (window, data, size, width, height), NULL)                                                             \
    /* 1 when the pixels are in the texture; 0 when not, and the texture keeps what it showed */             \
    X(int, lime_texture_update, (lime_texture * texture, const uint32_t* pixels), (texture, pixels), 0)      \
    X(void, lime_texture_destroy, (lime_texture * texture), (texture), LIME_NOTHING)                         \
    X(void, lime_render_begin, (lime_window * window, uint32_t argb), (window, argb), LIME_NOTHING)          \
    /* draws after this, until the next begin, show only inside the rectangle (window pixels) */             \
    X(void, lime_render_clip, (lime_window * window, int x, int y, int width, int height),                   \
      (window, x, y, width, height), LIME_NOTHING)                                                           \
    /* matrix a b c d tx ty maps texture pixels (u, v) to window pixels (a*u + c*v + tx, b*u + d*v + ty) */  \
    X(void, lime_render_draw,                                                                                \
      (lime_window * window, lime_texture * texture, const double* matrix, double alpha, int smoothing),     \
      (window, texture, matrix, alpha, smoothing), LIME_NOTHING)                                             \
    X(void, lime_render_present, (lime_window * window), (window), LIME_NOTHING)                             \
    /* reads back the last presented frame; 1 on success, 0 when the rectangle is not inside it */           \
    X(int, lime_render_read_pixels,                                                                          \
      (lime_window * window, int x, int y, int width, int height, uint32_t* out),                            \
      (window, x, y, width, height, out), 0)                                                                 \
    /* pictures, JPEG and PNG. check: 1 when decode_into would decode the data, with its size;               \
       keeps nothing and makes no picture-sized pixels. decode_into: the picture into out, width *           \
       height pixels; 1 on success, 0 when the data does not decode or is not exactly that size (out         \
       may then hold some rows already) */                                                                   \
    X(int, lime_image_check, (const unsigned char* data, size_t size, int* width, int* height),              \
      (data, size, width, height), 0)                                                                        \
    X(int, lime_image_decode_into,                                                                           \
      (const unsigned char* data, size_t size, int width, int height, uint32_t* out),                        \
      (data, size, width, height, out), 0)                                                                   \
    /* fonts through FreeType; NULL when the data is no font */                                              \
    X(lime_font*, lime_font_open_file, (const char* path), (path), NULL)                                     \
    X(lime_font*, lime_font_open_memory, (const unsigned char* data, size_t size), (data, size), NULL)       \
    X(void, lime_font_close, (lime_font * font), (font), LIME_NOTHING)                                       \
    X(void, lime_font_get_metrics, (lime_font * font, lime_font_metrics * out), (font, out), LIME_NOTHING)   \
    X(const char*, lime_font_get_family, (lime_font * font), (font), "")                                     \
    /* ascent and descent are positive pixels for the size; line_height the distance between baselines */    \
    X(void, lime_font_get_line_metrics,                                                                      \
      (lime_font * font, int pixel_size, int* ascent, int* descent, int* line_height),                       \
      (font, pixel_size, ascent, descent, line_height), LIME_NOTHING)                                        \
    /* 1 when the glyph exists (an empty bitmap for a blank is fine), 0 when the font lacks it */            \
    X(int, lime_font_render_glyph, (lime_font * font, uint32_t codepoint, int pixel_size, lime_glyph* out),  \
      (font, codepoint, pixel_size, out), 0)                                                                 \
    /* the file of a system font for the family (fontconfig's best match); length written, 0 none or         \
       when the path and its NUL do not fit in capacity */                                                   \
    X(int, lime_font_find_fallback, (const char* family, char* out_path, int capacity),                      \
      (family, out_path, capacity), 0)                                                                       \
    /* the file of an installed font whose character map holds the code point (Linux: fontconfig's           \
       match for it; Windows: the first such font of the registry's list); length written, 0 when no         \
       font holds it or the path and its NUL do not fit in capacity */                                       \
    X(int, lime_font_find_for_char, (uint32_t codepoint, char* out_path, int capacity),                      \
      (codepoint, out_path, capacity), 0)                                                                    \
    /* audio: WAV and Ogg Vorbis, kept at their own rate; NULL when the data does not decode */              \
    X(lime_audio*, lime_audio_decode, (const unsigned char* data, size_t size), (data, size), NULL)          \
    X(void, lime_audio_free, (lime_audio * audio), (audio), LIME_NOTHING)                                    \
    X(double, lime_audio_duration_ms, (lime_audio * audio), (audio), 0.0)                                    \
    /* passes >= 1; gain 0..1; pan -1..1. A channel number >= 0, or -1 when nothing plays */                 \
    X(int, lime_audio_play, (lime_audio * audio, int passes, double gain, double pan),                       \
      (audio, passes, gain, pan), -1)                                                                        \
    X(void, lime_audio_pause_all, (void), (), LIME_NOTHING)                                                  \
    X(void, lime_audio_resume_all, (void), (), LIME_NOTHING)                                                 \
    /* the error text of the last entry point that failed (its name and what failed), "" before any;         \
       valid until the next failure */                                                                       \
    X(const char*, lime_get_error, (void), (), "")

#define LIME_NATIVE_DECLARE(ret, name, params, ...) LIME_EXPORT ret name params;
LIME_NATIVE_API(LIME_NATIVE_DECLARE)
#undef LIME_NATIVE_DECLARE

/* The interface version, exported as data so that the loader can read it before it calls
 * anything: a hash of every entry point's result type, name and parameters as the list spells
 * them, so that any change of the list changes it. */
LIME_EXPORT extern const uint64_t lime_api_version;

#ifdef __cplusplus
}

#define LIME_NATIVE_SIGNATURE(ret, name, params, ...) #ret " " #name #params "\n"
/* FNV-1a over the list's signatures: the value of lime_api_version in a module of this build. */
constexpr uint64_t lime_api_version_of_this_build() {
    constexpr const char signatures[] = LIME_NATIVE_API(LIME_NATIVE_SIGNATURE);
    uint64_t hash = 0xcbf29ce484222325u;
    for (const char c : signatures) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3u;
    return hash;
}
#undef LIME_NATIVE_SIGNATURE
#endif

#endif /* QUILLFEN_NATIVE_API_H */
