/*
 * Implements the plot command. It gathers the shared picture options, one of the --rl, --gamma and
 * --tl quantity flags, --log, limit bands and markers, then checks that the flags agree. The
 * drawing itself goes through DrawPictureFile with a callback that fills in a ResponsePlot for the
 * chosen step. When limit bands are given, a Bode-Fano bound is computed over them for the loads.
 * It is drawn only when TrustedFit accepts a fit; otherwise a warning is printed. kPlotCommand
 * registers the name, runner, usage line and help text.
 */
#include <optional>

#include "band/response_plot.h"
#include "band_args.h"
#include "chart_option_args.h"
#include "cli_commands.h"
#include "document/document.h"
#include "document/response_source.h"
#include "match/bode_fano.h"
#include "picture_output.h"
#include "text/number_text.h"

namespace vantorel {

namespace {

constexpr const char* kCommand = "vantorel-cli plot";

int RunPlot(const std::vector<std::string>& words, CliIo& io) {
    PictureArgs o;
    // The band plot's own default size. A later --size replaces it through TakePictureArg.
    o.size = {static_cast<int>(ResponsePlot::kDefaultWidth),
              static_cast<int>(ResponsePlot::kDefaultHeight)};
    bool returnLoss = false;
    bool gamma = false;
    bool transducer = false;
    bool log = false;
    std::vector<FrequencyBand> limitBands;
    std::optional<std::vector<double>> markers;
    CliArgs args(words);
    while (args.Next()) {
        // The shared picture options are tried first. Any word no option takes ends up as the
        // document file through Positional.
        if (TakePictureArg(args, o) || args.Flag("--rl", returnLoss) ||
            args.Flag("--gamma", gamma) || args.Flag("--tl", transducer) ||
            args.Flag("--log", log) || TakeMarkersOption(args, markers))
            continue;
        std::string value;
        if (args.Value("--limit", value)) {
            const std::optional<FrequencyBand> band = ReadBand(value);
            // Refuses a low edge of 0 or less and a low edge that is not below the high one. For
            // example, "14:14" fails.
            if (band && band->lowMHz > 0 && band->lowMHz < band->highMHz) {
                limitBands.push_back(*band);
            } else {
                args.Fail("--limit needs LOW:HIGH in MHz with 0 < LOW < HIGH, not '" + value + "'");
            }
            continue;
        }
        args.Positional(o.input);
    }
    std::optional<std::string> problem = args.Problem();
    // Adding the flags counts how many are set, so any two of the three quantities is an error.
    if (!problem && returnLoss + gamma + transducer > 1)
        problem = "--rl, --gamma and --tl exclude each other";
    // Each check runs only when no problem is known yet, so only the first problem found is
    // reported.
    if (!problem && log && (returnLoss || gamma || transducer))
        problem = "--log is for the SWR only";
    if (!problem) problem = MissingPictureArg(o);
    if (problem) return CliUsageError(io.err, "plot", *problem);
    return DrawPictureFile(
        o, kCommand, io.in, io.err, [&](Painter& g, const Document& doc, int step) {
            ResponsePlot plot;
            plot.selectedSet = step;
            plot.displayPreviousStep = o.previous;
            plot.logScale = log;
            // Markers given on the command line replace the document's own; without them the
            // document's are used.
            plot.markers = markers.value_or(doc.Markers());
            // The SWR is drawn when none of the three quantity flags is set.
            plot.quantity = returnLoss   ? ResponseQuantity::ReturnLoss
                            : gamma      ? ResponseQuantity::Gamma
                            : transducer ? ResponseQuantity::TransducerLoss
                                         : ResponseQuantity::Swr;
            if (!limitBands.empty()) {
                // The limit of the loads' best fit, as `bound` lists it
                // first: no lossless chain after them does better.
                const BandBound bound =
                    ComputeBandBound(doc.Store(), 0, doc.CharacteristicImpedance(), limitBands);
                const OneReactanceFit* fit = TrustedFit(bound);
                // Without a trusted fit the warning goes to `err` but the plot is still drawn,
                // without the limit, and the exit status does not change.
                if (fit == nullptr) {
                    // With no fits at all, the bound's own error is shown. Otherwise the first
                    // fit's error explains why none was taken.
                    io.err << kCommand << ": no Bode-Fano limit drawn: "
                           << (bound.fits.empty()
                                   ? bound.error
                                   : "the loads fit no one-reactance model (best fit error " +
                                         GeneralNumberText(bound.fits.front().fitError) + ")")
                           << '\n';
                } else {
                    plot.limitGamma = fit->boundGamma;
                    // One limit span is drawn for each band that JoinBands returns from the given
                    // bands.
                    for (const FrequencyBand& b : JoinBands(limitBands))
                        plot.limitSpans.push_back({b.lowMHz, b.highMHz});
                }
            }
            plot.Draw(g, ResponseSourceOf(doc, transducer));
        });
}

}  // namespace

const CliCommand kPlotCommand{
    "plot",
    RunPlot,
    "plot FILE -o OUT.png|OUT.svg [--step K] [--previous] [--rl | --gamma | --tl]\n"
    "[--log] [--limit LOW:HIGH ...] [--markers LIST] [--size WxH]",
    {"      Draws the SWR of a step against frequency as the band plot window\n"
     "      shows it: the step in red, the SWR circle as a dashed line, the\n"
     "      band within it shaded.\n"
     "      -o, --output OUT  PNG or SVG file to write, chosen by its extension\n"
     "      --step K       step to draw: 0 the loads, K after the K-th element\n"
     "                     (default the last)\n"
     "      --previous     also draw the step before it, in blue\n"
     "      --rl           return loss in dB instead of the SWR\n"
     "      --gamma        |Gamma| instead of the SWR\n"
     "      --tl           the transducer loss in dB instead of the SWR: the\n"
     "                     mismatch loss and the power the chain burns up to\n"
     "                     the step\n"
     "      --log          SWR on a logarithmic axis\n"
     "      --limit LOW:HIGH  the Bode-Fano limit of the loads (step 0) over\n"
     "                     the band (MHz; repeat for several) as a dotted line:\n"
     "                     the best fit as bound lists it, which no lossless\n"
     "                     chain beats; without loads in the band a warning\n"
     "                     says why none is drawn\n"
     "      --size WxH     picture size in pixels (default 800x400, sides\n"
     "                     1-10000, at most 24 million pixels)\n",
     kMarkersOptionHelp}};

}  // namespace vantorel
