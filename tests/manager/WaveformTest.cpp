// The waveform's pixel rules on the window's drawing surface, and the view controls that
// redraw it.
#include <gtest/gtest.h>

#include "ManagerBench.h"

namespace zent::manager {
namespace {

using testing::ManagerBench;

// Most checks call DrawWaveform directly with chosen bytes and an offset, so the expected pixels
// can be worked out by hand; the later tests go through a recording and the view buttons.
class Waveform : public ::testing::Test {
protected:
    Waveform() : form(bench.Open()) {}
    // Pixel rows count downwards from the top, so the high level, 40 pixels above the low one, has
    // the smaller y.
    int YLow() { return form.ClientHeightPixels() - 44; }
    int YHigh() { return YLow() - 40; }
    std::vector<int> PointXs() {
        std::vector<int> xs;
        for (const ui::DrawnPoint& p : form.Surface().Points()) xs.push_back(p.x);
        return xs;
    }

    ManagerBench bench;
    Form1& form;
};

TEST_F(Waveform, DrawsOnePointPerSampleAndAnEdgeAtEachChange) {
    const std::string samples = form.DrawWaveform(std::string("\xF0\x0F", 2), 15);
    EXPECT_EQ(samples, "1111000000001111");
    EXPECT_EQ(form.Surface().GetScaleMode(), ui::ScaleMode::Pixels);
    const std::vector<ui::DrawnPoint>& points = form.Surface().Points();
    ASSERT_EQ(points.size(), 16U);
    for (int k = 0; k < 16; ++k) {
        EXPECT_EQ(points[k].x, 23 + k);
        EXPECT_EQ(points[k].y, samples[k] == '1' ? YHigh() : YLow()) << k;
        EXPECT_EQ(points[k].color, ui::kGreen);
    }
    // The level starts low, so the changes fall at samples 0, 4 and 12, that is at x = 23, 27 and
    // 35. No closing edge is drawn after the last sample, although it is high.
    const std::vector<ui::DrawnLine> edges = {{23, YLow(), 23, YHigh(), ui::kGreen},
                                              {27, YLow(), 27, YHigh(), ui::kGreen},
                                              {35, YLow(), 35, YHigh(), ui::kGreen}};
    EXPECT_EQ(form.Surface().Lines(), edges);
}

TEST_F(Waveform, NothingIsDrawnWithinTwentyPixelsOfEitherSide) {
    // The 560 samples reach x = 582, which passes the right margin only while the window is at
    // most 603 pixels wide; a wider one would need more bytes here.
    const int width = form.ClientWidthPixels();
    // 70 bytes of carrier from x = 23: the last point drawn is at width - 21.
    const std::string samples = form.DrawWaveform(std::string(70, '\xFF'), 15);
    EXPECT_EQ(samples, std::string(560, '1')) << "every sample is returned, drawn or not";
    const std::vector<int> xs = PointXs();
    ASSERT_FALSE(xs.empty());
    EXPECT_EQ(xs.front(), 23);
    EXPECT_EQ(xs.back(), width - 21);
    EXPECT_EQ(xs.size(), static_cast<std::size_t>(width - 21 - 23 + 1));

    // Left of the margin: samples at x = 20 and below are not drawn, nor is their edge.
    form.DrawWaveform(std::string("\x0F", 1), -8);  // x = 0 .. 7
    EXPECT_TRUE(form.Surface().Points().empty());
    EXPECT_TRUE(form.Surface().Lines().empty());
    form.DrawWaveform(std::string("\x0F", 1), 6);  // x = 14 .. 21: only x = 21 drawn
    // A point needs x above 20, so 21 is the first column in use on the left, just as width - 21
    // is the last on the right.
    EXPECT_EQ(PointXs(), std::vector<int>{21});
    EXPECT_TRUE(form.Surface().Lines().empty()) << "the edge at x = 18 lies in the margin";
}

TEST_F(Waveform, TheZoomSpreadsOrGathersTheSamples) {
    bench.engine.Recording.WaveZoom = 2;
    form.DrawWaveform(std::string("\xC0", 1), 15);
    // The zoom multiplies the whole position, not just the spacing: the first sample moves from 23
    // to 46 and the next ones follow 2 pixels apart.
    EXPECT_EQ(PointXs(), (std::vector<int>{46, 48, 50, 52, 54, 56, 58, 60}));
    bench.engine.Recording.WaveZoom = 0.5;
    form.DrawWaveform(std::string("\xC0\x00\x00\x00\x00\x00", 6), 15);
    const std::vector<int> xs = PointXs();
    ASSERT_FALSE(xs.empty());
    EXPECT_EQ(xs.front(), 21) << "x = 20.5 is past the margin and drawn at its nearest pixel";
    EXPECT_TRUE(form.Surface().Lines().empty()) << "both edges, at x = 11.5 and 12.5, lie in the margin";
    // Samples 18 and 19 lie at 41 * 0.5 = 20.5 and 42 * 0.5 = 21, and both end up in column 21.
    // The margin is tested on the exact position, before rounding.
    EXPECT_EQ(std::count(xs.begin(), xs.end(), 21), 2) << "two samples share a pixel";
}

TEST_F(Waveform, TheViewButtonsWaitForARecording) {
    ASSERT_TRUE(form.SendPulse.Text().empty() == false) << "the protocol's SENDPLS is shown";
    // The field is filled from the protocol even when nothing was recorded, so it is blanked
    // before the button is tried.
    form.SendPulse.SetText("  ");
    form.GExt.UserClick();
    EXPECT_EQ(bench.engine.Recording.WaveZoom, 1);
    EXPECT_TRUE(form.Surface().Points().empty());
}

TEST_F(Waveform, ZoomAndResetRedrawTheLastRecording) {
    bench.Record(testing::Encoded("SONY", "101010010000"));
    // Kept as the reference for the end of the test: after the reset the same recording must give
    // the same number of points.
    const std::size_t atZoomOne = form.Surface().Points().size();
    form.GExt.UserClick();
    EXPECT_EQ(bench.engine.Recording.WaveZoom, 2);
    EXPECT_EQ(form.Surface().Points()[0].x, 46);
    form.Gshr.UserClick();
    form.Gshr.UserClick();
    // One doubling and two halvings: 1, 2, 1, 0.5.
    EXPECT_EQ(bench.engine.Recording.WaveZoom, 0.5);
    form.HScroll1.UserScroll(-200);
    EXPECT_EQ(bench.engine.Recording.WaveOffset, -200);
    form.GReset.UserClick();
    // Reset puts back the zoom, the offset and the bar's position together, then redraws;
    // otherwise the bar and the picture would disagree.
    EXPECT_EQ(bench.engine.Recording.WaveZoom, 1);
    EXPECT_EQ(bench.engine.Recording.WaveOffset, 15);
    EXPECT_EQ(form.HScroll1.Value(), 15);
    EXPECT_EQ(form.Surface().Points().size(), atZoomOne);
    EXPECT_EQ(form.Surface().Points()[0].x, 23);
}

TEST_F(Waveform, TheDrawingStaysUntilTheNextOneAndLeavesWithTheWindow) {
    bench.Record(testing::Encoded("SONY", "101010010000"));
    // A copy, not a reference: compared with a reference to the live list, the later check would
    // pass whatever happened to the drawing.
    const std::vector<ui::DrawnPoint> drawn = form.Surface().Points();
    ASSERT_FALSE(drawn.empty());
    form.MinButton.UserClick();
    form.MinButton.UserClick();
    EXPECT_EQ(form.Surface().Points(), drawn) << "the surface keeps what was drawn";
    form.OKButton.UserClick();
    // From here on only the engine is read, since the buffer belongs to it and not to the window
    // that was just closed.
    EXPECT_FALSE(bench.engine.Recording.Buffer.empty()) << "the recording stays in the engine";
}

}  // namespace
}  // namespace zent::manager
