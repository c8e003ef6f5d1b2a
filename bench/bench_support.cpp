#include "bench_support.h"

#include "canvas.h"

#include <algorithm>
#include <random>

namespace {

DrawHistory MakeFullHistory()
{
    // The numbers come straight from the engine rather than through a distribution, whose
    // results the standard leaves to each library: the same seed gives the same draws anywhere.
    std::mt19937 engine(19930417);
    std::vector<Draw> archive;
    archive.reserve(maxTotalDraws);
    while (archive.size() < static_cast<std::size_t>(maxTotalDraws)) {
        Draw draw;
        for (int place = 0; place < numbersPerDraw;) {
            const auto number = static_cast<std::uint8_t>(engine() % highestNumber + 1);
            if (std::find(draw.numbers.begin(), draw.numbers.begin() + place, number)
                == draw.numbers.begin() + place)
                draw.numbers[static_cast<std::size_t>(place++)] = number;
        }
        archive.push_back(SortedDraw(draw));
    }
    return DrawHistory::FromArchive(std::move(archive)).value();
}

std::vector<RegisteredFigure>& Figures()
{
    static std::vector<RegisteredFigure> figures;
    return figures;
}

} // namespace

const DrawHistory& FullHistory()
{
    static const DrawHistory history = MakeFullHistory();
    return history;
}

const DrawHistory& BuiltIn()
{
    static const DrawHistory history = BuiltInHistory();
    return history;
}

QImage ClientImage()
{
    QImage image(clientWidth, clientHeight, QImage::Format_RGB32);
    image.fill(ToQRgb(LightGray));
    return image;
}

benchmark::internal::Benchmark* Register(const std::string& name, Figure figure, Target target,
    std::function<void(benchmark::State&)> run)
{
    Figures().push_back({ name, figure, target });
    return benchmark::RegisterBenchmark(
        name.c_str(), [run = std::move(run)](benchmark::State& state) { run(state); });
}

const std::vector<RegisteredFigure>& RegisteredFigures()
{
    return Figures();
}
