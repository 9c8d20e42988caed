/*
 * Builds a Vorbis-encoded sine tone in memory, wrapped in Ogg pages, for the audio decoding tests.
 * encodeOggVorbis sets up the encoder and turns its three header packets into pages first. It then
 * fills one analysis buffer with the tone and drains blocks into packets and packets into pages.
 * append copies each page's header bytes and then its body bytes onto the output.
 */
#include "OggVorbisEncoder.hpp"

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <numbers>

namespace nativetest {
namespace {

void append(Bytes& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

} // namespace

Bytes encodeOggVorbis(int rate, int channels, int frames) {
    Bytes out;
    vorbis_info info;
    vorbis_info_init(&info);
    // A rate or channel count the encoder refuses gives empty output.
    if (vorbis_encode_init_vbr(&info, channels, rate, 0.3f) != 0) return out;
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);
    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    // Flushing puts the headers on pages of their own, so the audio starts on a fresh page as Ogg
    // Vorbis requires.
    ogg_page page;
    while (ogg_stream_flush(&stream, &page)) append(out, page);

    // One buffer holds all frames: sin(2π·440·i / rate) at half amplitude, the same on every
    // channel.
    float** buffer = vorbis_analysis_buffer(&dsp, frames);
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            buffer[c][i] = 0.5f * static_cast<float>(std::sin(2 * std::numbers::pi * 440 * i / rate));
    vorbis_analysis_wrote(&dsp, frames);
    // Writing zero frames marks the end of input, so blockout also releases the final partial
    // blocks.
    vorbis_analysis_wrote(&dsp, 0);
    ogg_packet packet;
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
        vorbis_analysis(&block, nullptr);
        vorbis_bitrate_addblock(&block);
        while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
            ogg_stream_packetin(&stream, &packet);
            while (ogg_stream_pageout(&stream, &page)) append(out, page);
        }
    }
    while (ogg_stream_flush(&stream, &page)) append(out, page);

    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

} // namespace nativetest
