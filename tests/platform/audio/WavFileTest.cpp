/*
 * Tests WavFile by encoding a small clip, altering bytes at known offsets and parsing the result.
 * One test covers files that must be read, the other checks that a bad file raises a DataError
 * whose message begins with the file name and the part at fault.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/audio/WavFile.h"
#include "platform/core/Errors.h"

using namespace platform;

namespace {

// Three stereo frames, 12 bytes of data, including both ends of the 16-bit range.
AudioClip Stereo() {
    AudioClip clip;
    clip.sampleRate = 22050;
    clip.channels = 2;
    clip.samples = {0, -1, 32767, -32768, 1234, -4321};
    return clip;
}

TEST(WavFile, ReadsWhatItWritesAndSkipsOtherChunks) {
    std::string bytes = WavFile::Encode(Stereo());
    // A LIST chunk of odd size (padded) between fmt and data, as editors write them.
    std::string list = std::string("LIST") + std::string("\x03\0\0\0", 4) + "abc" + '\0';
    // Offset 36 is the end of the 12-byte RIFF header and the 24-byte format chunk. The parser
    // must step over the pad byte too, or it would miss the data chunk.
    bytes.insert(36, list);
    AudioClip clip = WavFile::Parse(bytes, "x.wav");
    EXPECT_EQ(clip.sampleRate, 22050);
    EXPECT_EQ(clip.channels, 2);
    EXPECT_EQ(clip.samples, Stereo().samples);
    EXPECT_EQ(clip.Frames(), 3u);

    // 8-bit samples are unsigned around 128.
    std::string eight = WavFile::Encode(Stereo());
    eight[34] = 8;  // bits per sample
    // Each byte b becomes (b - 128) * 256, so 0xff gives 127 * 256 and 0x00 gives -32768.
    eight.replace(44, std::string::npos, std::string("\x80\x00\xff\x80", 4));
    eight[40] = 4;  // data size
    AudioClip e = WavFile::Parse(eight, "e.wav");
    EXPECT_EQ(e.samples, (std::vector<std::int16_t>{0, -32768, 127 * 256, 0}));
}

TEST(WavFile, BadFilesNameTheFileAndThePartAtFault) {
    const std::string good = WavFile::Encode(Stereo());
    // Overwrites bytes in place without changing the length, so the later offsets stay valid.
    auto with = [&](std::size_t at, std::string bytes) {
        std::string s = good;
        s.replace(at, bytes.size(), bytes);
        return s;
    };
    struct Case {
        const char* what;
        std::string bytes;
        const char* message;
    };
    // The byte strings carry an explicit length because they contain zeros. In the last case the
    // file is cut to 44 + 3 bytes, so the chunk fits its stated size and only the whole-frame
    // check can reject it.
    const Case cases[] = {
        {"not a wave", "hello world, this is text", "bad.wav: header: not a RIFF WAVE file"},
        {"compressed", with(20, std::string("\x55\0", 2)), "bad.wav: fmt: encoding 85 is not PCM"},
        {"24-bit", with(34, std::string("\x18\0", 2)), "bad.wav: fmt: 24-bit samples"},
        {"six channels", with(22, std::string("\x06\0", 2)), "bad.wav: fmt: 6 channels"},
        {"cut short", good.substr(0, good.size() - 4), "bad.wav: chunk 'data': runs past the end"},
        {"no samples", good.substr(0, 36), "bad.wav: data: no sample chunk"},
        {"no format", good.substr(0, 12), "bad.wav: fmt: no format chunk"},
        {"odd bytes", with(40, std::string("\x03\0\0\0", 4)).substr(0, 47),
         "bad.wav: data: 3 bytes do not make whole frames"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            WavFile::Parse(c.bytes, "bad.wav");
            ADD_FAILURE() << "read without complaint";
        } catch (const DataError& e) {
            // A result of 0 means that the text starts with the expected message; more detail may
            // follow it.
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
        }
    }
    EXPECT_THROW(WavFile::Read("/nonexistent/none.wav"), DataError);
}

}  // namespace
