// Path data, transforms and element numbers alone, without the XML around them.
// The input is lines: the element kind ("path", "arc" or "rect"), the
// "transform", the "physics", then the path data or the element's numbers.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "level/SVGParser.h"

namespace {

std::vector<std::string> lines(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> out(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == '\n' && out.size() < 4)
            out.emplace_back();
        else
            out.back() += static_cast<char>(data[i]);
    }
    out.resize(4);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> in = lines(data, size);
    b2World world({0, -10});
    SVGParser parser(&world, {});
    parser.parseSVGText(R"(<svg height="480"/>)");
    SVGParser::Attributes attribs{{"transform", in[1]}, {"physics", in[2]}, {"d", in[3]}};
    std::vector<std::string> numbers;
    SVGParser::split(in[3], " ", numbers);
    numbers.resize(4);
    const bool arc = in[0] == "arc";
    const char* names[2][4] = {{"x", "y", "width", "height"},
                               {"sodipodi:cx", "sodipodi:cy", "sodipodi:rx", "sodipodi:ry"}};
    for (int i = 0; i < 4; ++i)
        attribs.emplace(names[arc][i], numbers[i]);
    if (arc)
        attribs.emplace("sodipodi:type", "arc");
    parser.parseAttribs(attribs);
    if (in[0] == "rect")
        parser.parseRect(attribs);
    else
        parser.parsePath(attribs);
    (void)SVGParser::parseTransformAttribs(in[1]);
    for (int i = 0; i < 3; ++i)
        world.Step(1.0f / 60, 9, 1);
    return 0;
}
