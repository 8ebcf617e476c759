// The desktop backend under SDL's dummy video driver: a real window,
// renderer and event queue without a display. Events are pushed into SDL's
// queue and controllers are SDL virtual joysticks.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "TempDir.h"
#include "engine/platform/ImageCodec.h"
#include "engine/platform/sdl/SdlBackend.h"
#include "engine/platform/sdl/SdlInput.h"
#include "engine/render/RenderQueue.h"

namespace engine {
namespace {

using Type = InputEvent::Type;

// Keys are compared as a table, so the failing scancode's name is printed with each mismatch. Two
// scancodes may share one engine key, as Return and keypad Enter do, but the left and right Shift
// stay apart. A scancode with no engine key gives Key::Unknown.
TEST(SdlKeys, ScancodesMapToEngineKeys) {
    // SDL numbers the digit scancodes 1 to 9 and then 0, so 0 is not next to 1 and needs its own
    // row. The letters, digits and function keys are checked at the ends of their runs, where an
    // offset that is one out would show. F13 lies just past the last mapped function key.
    const std::pair<SDL_Scancode, Key> cases[] = {
        {SDL_SCANCODE_A, Key::A},
        {SDL_SCANCODE_Z, Key::Z},
        {SDL_SCANCODE_1, Key::Num1},
        {SDL_SCANCODE_9, Key::Num9},
        {SDL_SCANCODE_0, Key::Num0},
        {SDL_SCANCODE_F1, Key::F1},
        {SDL_SCANCODE_F12, Key::F12},
        {SDL_SCANCODE_LEFT, Key::Left},
        {SDL_SCANCODE_RIGHT, Key::Right},
        {SDL_SCANCODE_UP, Key::Up},
        {SDL_SCANCODE_DOWN, Key::Down},
        {SDL_SCANCODE_SPACE, Key::Space},
        {SDL_SCANCODE_RETURN, Key::Enter},
        {SDL_SCANCODE_KP_ENTER, Key::Enter},
        {SDL_SCANCODE_ESCAPE, Key::Escape},
        {SDL_SCANCODE_TAB, Key::Tab},
        {SDL_SCANCODE_BACKSPACE, Key::Backspace},
        {SDL_SCANCODE_LSHIFT, Key::LeftShift},
        {SDL_SCANCODE_RSHIFT, Key::RightShift},
        {SDL_SCANCODE_F13, Key::Unknown},
        {SDL_SCANCODE_CAPSLOCK, Key::Unknown},
        {SDL_SCANCODE_UNKNOWN, Key::Unknown},
    };
    for (const auto& [scancode, key] : cases) {
        EXPECT_EQ(keyFromScancode(scancode), key) << SDL_GetScancodeName(scancode);
    }
}

// The return value tells whether the button has an engine name, and the button itself comes back
// through the second argument. The two refused buttons are judged by the return value alone, so
// nothing here fixes what the argument holds after a refusal.
TEST(SdlPadButtons, NamedButtonsMapAndOthersAreSkipped) {
    PadButton out{};
    EXPECT_TRUE(padButtonFromSdl(SDL_CONTROLLER_BUTTON_A, out));
    EXPECT_EQ(out, PadButton::A);
    EXPECT_TRUE(padButtonFromSdl(SDL_CONTROLLER_BUTTON_START, out));
    EXPECT_EQ(out, PadButton::Start);
    EXPECT_TRUE(padButtonFromSdl(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, out));
    EXPECT_EQ(out, PadButton::DpadRight);
    // A real controller button that the engine has no name for is refused in the same way as SDL's
    // invalid marker.
    EXPECT_FALSE(padButtonFromSdl(SDL_CONTROLLER_BUTTON_PADDLE1, out));
    EXPECT_FALSE(padButtonFromSdl(SDL_CONTROLLER_BUTTON_INVALID, out));
}

// SDL_Event is a union, so the type is shared by all its members and the rest must be written
// through the member that fits the type. Fields not set here stay zero. Positions are in window
// units from the top left, not in drawable pixels.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// The last argument is the mouse that moved. SDL_TOUCH_MOUSEID there marks motion that SDL made up
// from a finger, which must not count as a second touch.
SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// Finger positions are fractions of the window, 0 to 1 from the top left, unlike the mouse's
// window units. The id is SDL's own and may be any number; the tests use 77 and 99 to show that it
// is not passed on as the touch id.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// The type only says that it is a window event; what happened to the window is in the inner event
// field.
SDL_Event windowEvent(Uint8 which) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = which;
    return e;
}

// Feeds hand-made events straight to the translator, with no window and no SDL queue, so the
// mapping set up here decides every location the tests expect.
class SdlInputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A high-DPI window of 1280 x 640 units with a drawable twice as big:
        // scale 4, side bars of 320 pixels (160 window units).
        const Size drawable{2560, 1280};
        // The scale is the smaller of 2560/480 and 1280/320, so 4. The picture is then 1920 pixels
        // wide, which leaves (2560 - 1920) / 2 = 320 on each side. Window units are doubled to
        // drawable pixels first: the mouse at (640, 320) is pixel (1280, 640), which gives x =
        // (1280 - 320) / 4 = 240 and y = 320 - 640 / 4 = 160.
        input.setMapping(showAllViewport({480, 320}, drawable), drawable, {1280, 640});
    }
    // Runs the events in order through the one translator and gathers what comes out. An event may
    // yield nothing, so a dropped one shows as a smaller count, not as an empty entry. Held
    // buttons and fingers stay in the translator between events.
    std::vector<InputEvent> feed(std::initializer_list<SDL_Event> events) {
        std::vector<InputEvent> out;
        for (const SDL_Event& e : events)
            input.translate(e, out);
        return out;
    }
    SdlInput input;
};

// Seven events go in and three come out. A move counts while the left button is held, and a
// release counts if it ends a press, so the first move and the second release vanish along with
// the finger's echo and the right button.
TEST_F(SdlInputTest, LeftMouseButtonIsTouchZeroThroughTheLetterbox) {
    const auto out = feed({mouseMotion(200, 200),  // not held: no touch
                           mouseButton(SDL_MOUSEBUTTONDOWN, 160, 0), mouseMotion(640, 320),
                           mouseMotion(700, 300, SDL_TOUCH_MOUSEID),  // a finger's echo
                           mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT),
                           mouseButton(SDL_MOUSEBUTTONUP, 0, 640),
                           mouseButton(SDL_MOUSEBUTTONUP, 0, 640)});  // stray release
    // The count must stop the test when it is wrong, as the lines below index into the result.
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].type, Type::TouchBegan);
    EXPECT_EQ(out[0].id, 0);
    // Window (160, 0) is drawable (320, 0), the top left corner of the picture. The design's y
    // axis points up, so the top edge is 320.
    EXPECT_EQ(out[0].location, Vec2(0, 320));
    EXPECT_EQ(out[1].type, Type::TouchMoved);
    EXPECT_EQ(out[1].location, Vec2(240, 160));
    EXPECT_EQ(out[2].type, Type::TouchEnded);
    // Window (0, 640) is drawable (0, 1280), so x = (0 - 320) / 4 = -80. The point is not clamped
    // to the design area.
    EXPECT_EQ(out[2].location, Vec2(-80, 0)) << "the left bar maps outside the design area";
}

// Touch 0 belongs to the mouse, so fingers are numbered from 1 and each takes the lowest free
// number. Finger 77 gets 1 and 99 gets 2; once 77 is lifted, 55 gets 1 while 99 still holds 2.
// Motion from a finger that never went down yields nothing.
TEST_F(SdlInputTest, FingersGetTheirOwnTouchIds) {
    const auto out =
        feed({finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f), finger(SDL_FINGERDOWN, 99, 0.125f, 1.0f),
              finger(SDL_FINGERMOTION, 77, 0.75f, 0.5f), finger(SDL_FINGERUP, 77, 0.75f, 0.5f),
              finger(SDL_FINGERMOTION, 12345, 0.1f, 0.1f),  // unknown finger
              finger(SDL_FINGERDOWN, 55, 0.5f, 0.0f)});
    ASSERT_EQ(out.size(), 5u);
    EXPECT_EQ(out[0].type, Type::TouchBegan);
    EXPECT_EQ(out[0].id, 1);
    EXPECT_EQ(out[0].location, Vec2(240, 160));
    EXPECT_EQ(out[1].id, 2);
    // 0.125 of 2560 is pixel 320, the left edge of the picture, and 1.0 is the bottom of the
    // window, so the touch lands on the design origin.
    EXPECT_EQ(out[1].location, Vec2(0, 0));
    EXPECT_EQ(out[2].type, Type::TouchMoved);
    EXPECT_EQ(out[2].id, 1);
    // 0.75 of 2560 is 1920, and (1920 - 320) / 4 = 400.
    EXPECT_EQ(out[2].location, Vec2(400, 160));
    EXPECT_EQ(out[3].type, Type::TouchEnded);
    EXPECT_EQ(out[3].id, 1);
    EXPECT_EQ(out[4].type, Type::TouchBegan);
    EXPECT_EQ(out[4].id, 1) << "a free id is used again";
    EXPECT_EQ(out[4].location, Vec2(240, 320));
}

// Five events give six, since one focus loss expands into a cancel for each held touch and then
// FocusLost itself. The order matters to a receiver: its touches are over before it hears that
// focus is gone. The cancel also forgets the held button, so the later release has no touch to
// end.
TEST_F(SdlInputTest, LosingFocusCancelsTouchesInProgress) {
    const auto out =
        feed({mouseButton(SDL_MOUSEBUTTONDOWN, 640, 320), finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f),
              windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), mouseButton(SDL_MOUSEBUTTONUP, 640, 320),
              windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)});
    ASSERT_EQ(out.size(), 6u);
    EXPECT_EQ(out[2].type, Type::TouchCancelled);
    EXPECT_EQ(out[2].id, 0);
    EXPECT_EQ(out[3].type, Type::TouchCancelled);
    EXPECT_EQ(out[3].id, 1);
    EXPECT_EQ(out[4].type, Type::FocusLost);
    EXPECT_EQ(out[5].type, Type::FocusGained) << "the release after the cancel is dropped";
}

// Ten events go in and eight come out: the unmapped F20 key and the window move produce nothing.
TEST_F(SdlInputTest, KeysWindowAndDeviceEvents) {
    SDL_Event down{}, repeat{}, up{}, unknown{}, quit{}, reset{}, targets{};
    down.type = SDL_KEYDOWN;
    down.key.type = SDL_KEYDOWN;
    down.key.keysym.scancode = SDL_SCANCODE_RIGHT;
    // Copied after the scancode is set, so the repeat and the release below refer to the same key
    // as the press.
    repeat = down;
    repeat.key.repeat = 1;
    up = down;
    up.type = up.key.type = SDL_KEYUP;
    unknown = down;
    unknown.key.keysym.scancode = SDL_SCANCODE_F20;
    quit.type = SDL_QUIT;
    // SDL reports a lost device and lost render targets as two event types, and both are passed on
    // as RenderDeviceReset.
    reset.type = SDL_RENDER_DEVICE_RESET;
    targets.type = SDL_RENDER_TARGETS_RESET;
    const auto out = feed({down, repeat, up, unknown, windowEvent(SDL_WINDOWEVENT_MINIMIZED),
                           windowEvent(SDL_WINDOWEVENT_RESTORED),
                           windowEvent(SDL_WINDOWEVENT_MOVED), quit, reset, targets});
    const Type want[] = {Type::KeyDown,           Type::KeyDown,          Type::KeyUp,
                         Type::Minimized,         Type::Restored,         Type::Quit,
                         Type::RenderDeviceReset, Type::RenderDeviceReset};
    // Checked before the loop, which uses the result's size to index the expected list.
    ASSERT_EQ(out.size(), std::size(want));
    for (std::size_t i = 0; i < out.size(); ++i)
        EXPECT_EQ(out[i].type, want[i]) << i;
    EXPECT_EQ(out[0].key, Key::Right);
    EXPECT_FALSE(out[0].repeat);
    EXPECT_TRUE(out[1].repeat);
}

TEST_F(SdlInputTest, TypedTextArrivesAsItWasTyped) {
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::snprintf(text.text.text, sizeof text.text.text, "%s", "J\xC3\xA9");
    const auto out = feed({text});
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].type, Type::TextInput);
    EXPECT_EQ(out[0].typed(), "J\xC3\xA9");
}

/// A live backend on the dummy video driver (no GL driver, so nothing leaks
/// from one under the sanitizers); skipped where SDL cannot start it.
class SdlBackendTest : public ::testing::Test {
  protected:
    // The driver name and the hint must be in place before init starts SDL. A skip raised here
    // also keeps the test body from running, so the tests may take a started backend for granted.
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        // The dummy window never has focus; controllers must still report.
        // (SDL_Quit clears hints, so this is set again for every test.)
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        BackendConfig config;
        config.mute = true;
        if (!backend.init(config))
            GTEST_SKIP() << "no SDL video driver";
    }
    // Empties what is waiting in SDL's queue through the backend, as a frame would, and returns
    // the translated events. Controllers being added or removed are handled in the same call,
    // which is why some tests call it and ignore the result.
    std::vector<InputEvent> poll() {
        std::vector<InputEvent> out;
        backend.pollEvents(out);
        return out;
    }
    // Returns void because the ASSERT macros need it. SDL_PushEvent gives 1 when the event was
    // queued, 0 when a filter dropped it and a negative number on an error, so the comparison is
    // with 1 exactly.
    static void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    /// The render device lost its textures, as SDL reports it.
    std::vector<InputEvent> resetDevice() {
        // No texture is really lost here; the event alone makes the backend drop its uploads,
        // which is what the tests look at.
        SDL_Event reset{};
        reset.type = SDL_RENDER_DEVICE_RESET;
        push(reset);
        return poll();
    }
    /// 8 x 8 opaque green.
    static PixelBuffer green() {
        // All bytes start at zero. The loop starts at 1 and steps by 2, so it hits offsets 1 and 3
        // of each four-byte pixel and leaves red and blue at zero.
        PixelBuffer px{8, 8, std::vector<std::uint8_t>(8 * 8 * 4, 0)};
        for (std::size_t i = 1; i < px.rgba.size(); i += 2)
            px.rgba[i] = 255;  // G and A
        return px;
    }

    SdlBackend backend;
};

// Adds a rectangle in design points as a quad, starting at the bottom left and going round
// counterclockwise. The last number of each corner is 1 at the bottom and 0 at the top, because
// picture rows run downwards while design y runs upwards. Texture 0 draws the plain colour.
void addRect(RenderQueue& q, TextureHandle texture, Rect r, Color4B color) {
    const Vertex v[4] = {{{r.minX(), r.minY()}, color, 0, 1},
                         {{r.maxX(), r.minY()}, color, 1, 1},
                         {{r.maxX(), r.maxY()}, color, 1, 0},
                         {{r.minX(), r.maxY()}, color, 0, 0}};
    q.addQuad(texture, BlendMode::Alpha, v);
}

// Rows count from the top of the frame, four bytes to a pixel, and alpha is left out. The row is
// widened before the multiplication so that the offset is not computed in int. The position is not
// checked against the frame's size.
std::array<int, 3> pixelAt(const PixelBuffer& px, int x, int y) {
    const std::uint8_t* p = &px.rgba[(static_cast<std::size_t>(y) * px.width + x) * 4];
    return {p[0], p[1], p[2]};
}

// A texture handle must outlive the loss of the texture behind it, so the same queue is drawn
// before and after a reset. The upload count shows when the texture is dropped and made again.
TEST_F(SdlBackendTest, DrawsAFrameAndKeepsTexturesOverADeviceReset) {
    // This size is exactly twice 480 x 320, so there are no bars, and a design point is two
    // pixels.
    EXPECT_EQ(backend.windowSize(), Size(960, 640));
    const TextureHandle texture = backend.createTexture(green(), "");
    RenderQueue queue;
    queue.setClearColor({0, 0, 90, 255});
    addRect(queue, 0, {0, 0, 100, 100}, {255, 0, 0, 255});
    addRect(queue, texture, {300, 200, 100, 100}, {255, 255, 255, 255});

    // Asks for the pixels of the coming frame, which are read from lastFrame once it is rendered.
    // It is asked for again before the second frame below.
    backend.requestRaster();
    backend.render(queue);
    EXPECT_EQ(backend.uploadedTextureCount(), 1u);
    // Pixel (100, 540) is design point (50, 50), inside the red square. In the same way (700, 150)
    // is (350, 245), inside the textured one, and (900, 600) is (450, 20), where just the clear
    // colour shows.
    EXPECT_EQ(pixelAt(backend.lastFrame(), 100, 540), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(pixelAt(backend.lastFrame(), 700, 150), (std::array<int, 3>{0, 255, 0}));
    EXPECT_EQ(pixelAt(backend.lastFrame(), 900, 600), (std::array<int, 3>{0, 0, 90}));

    const auto out = resetDevice();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].type, Type::RenderDeviceReset);
    // The reset drops the upload but does not replace it; the count returns to 1 with the next
    // render.
    EXPECT_EQ(backend.uploadedTextureCount(), 0u);

    backend.requestRaster();
    backend.render(queue);
    EXPECT_EQ(backend.uploadedTextureCount(), 1u);
    EXPECT_EQ(pixelAt(backend.lastFrame(), 700, 150), (std::array<int, 3>{0, 255, 0}))
        << "the same handle draws the same picture after the reset";
}

// Pixels are kept in memory only where they could not be had again. The same picture is made into
// two textures, one with a file and one without, and both must survive a reset.
TEST_F(SdlBackendTest, APictureFromAFileIsFreedOnceUploadedAndReadAgainAfterAReset) {
    test::TempDir dir;
    const std::string file = dir.path() + "/green.png";
    const PixelBuffer picture = green();
    // The file must exist before the reset, since that is when the first texture has nothing else
    // to come back from.
    ASSERT_TRUE(savePng(picture, file, true));
    const TextureHandle fromFile = backend.createTexture(picture, file);
    EXPECT_EQ(backend.keptPixelBytes(), 0u) << "uploaded at once, and the copy freed";
    const TextureHandle inMemory = backend.createTexture(picture, "");
    // One picture is 8 * 8 * 4 = 256 bytes. The check is a lower bound, so the backend may count
    // more than the bare pixels.
    EXPECT_GE(backend.keptPixelBytes(), picture.rgba.size()) << "no file to read it again from";

    RenderQueue queue;
    addRect(queue, fromFile, {0, 0, 100, 100}, {255, 255, 255, 255});
    addRect(queue, inMemory, {300, 200, 100, 100}, {255, 255, 255, 255});
    resetDevice();
    EXPECT_EQ(backend.uploadedTextureCount(), 0u);
    backend.requestRaster();
    backend.render(queue);
    EXPECT_EQ(backend.uploadedTextureCount(), 2u);
    EXPECT_EQ(pixelAt(backend.lastFrame(), 100, 540), (std::array<int, 3>{0, 255, 0}))
        << "read again from its file";
    EXPECT_EQ(pixelAt(backend.lastFrame(), 700, 150), (std::array<int, 3>{0, 255, 0}));
    // Two kept copies would be 512 bytes, so less than that means the pixels read again for the
    // first texture were not held on to.
    EXPECT_LT(backend.keptPixelBytes(), 2 * picture.rgba.size()) << "the file's copy freed again";
}

TEST_F(SdlBackendTest, TextInputIsOffUntilAFieldAsksForIt) {
    EXPECT_FALSE(SDL_IsTextInputActive());
    backend.setTextInput(true);
    EXPECT_TRUE(SDL_IsTextInputActive());
    backend.setTextInput(false);
    EXPECT_FALSE(SDL_IsTextInputActive());
}

// Here the backend sets up the mapping itself from its own window of 960 x 640. The centre becomes
// (240, 160), and the top right corner (960, 0) becomes (480, 320).
TEST_F(SdlBackendTest, PushedMouseEventsArriveAsTouches) {
    push(mouseButton(SDL_MOUSEBUTTONDOWN, 480, 320));
    push(mouseButton(SDL_MOUSEBUTTONUP, 960, 0));
    const auto out = poll();
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].type, Type::TouchBegan);
    EXPECT_EQ(out[0].location, Vec2(240, 160));
    EXPECT_EQ(out[1].type, Type::TouchEnded);
    EXPECT_EQ(out[1].location, Vec2(480, 320));
}

TEST_F(SdlBackendTest, VirtualControllerButtonsAndTriggers) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    // The joystick has as many axes and buttons as SDL's controller layer names, so the controller
    // constants can be used as its indices below.
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    const int device = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(device, 0) << SDL_GetError();
    poll();  // the controller-added event opens it
    ASSERT_EQ(backend.controllerCount(), 1u);
    // SDL finds a joystick by instance id only while it is open, so this also shows that the
    // backend opened it. The test borrows that handle and does not close it.
    SDL_Joystick* joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
    ASSERT_NE(joystick, nullptr);

    struct Step {
        int button;  // -1: move the left trigger instead
        int value;   // pressed state, or trigger travel 0..32767
        std::vector<std::pair<Type, PadButton>> want;
    };
    // The steps build on each other and must stay in this order. The trigger goes down somewhere
    // above 15000 and up again somewhere below 14000; in between it keeps its state, so a trigger
    // resting near one threshold does not flicker. That is why 14000 and 15000 both yield nothing,
    // one while held and one while up.
    const Step steps[] = {
        {SDL_CONTROLLER_BUTTON_A, 1, {{Type::PadDown, PadButton::A}}},
        {SDL_CONTROLLER_BUTTON_A, 0, {{Type::PadUp, PadButton::A}}},
        {-1, 20000, {{Type::PadDown, PadButton::LeftTrigger}}},
        {-1, 14000, {}},  // above the release point: still held
        {-1, 32767, {}},
        {-1, 10000, {{Type::PadUp, PadButton::LeftTrigger}}},
        {-1, 15000, {}},  // below the press point: still up
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << step.button << "=" << step.value);
        // For the trigger, a travel of 20000 is set as 2 * 20000 - 32767 = 7233, and the
        // controller layer halves the distance from -32768 to get about 20000 back.
        if (step.button >= 0) {
            SDL_JoystickSetVirtualButton(joystick, step.button, static_cast<Uint8>(step.value));
        } else {
            // The controller layer maps the joystick's -32768..32767 to 0..32767.
            SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERLEFT,
                                       static_cast<Sint16>(2 * step.value - 32767));
        }
        // Setting a virtual button or axis just stores the value. The update compares it with the
        // last state and queues the events that poll then reads.
        SDL_JoystickUpdate();
        const auto out = poll();
        ASSERT_EQ(out.size(), step.want.size());
        for (std::size_t i = 0; i < out.size(); ++i) {
            EXPECT_EQ(out[i].type, step.want[i].first);
            EXPECT_EQ(out[i].button, step.want[i].second);
        }
    }

    // Detaching queues a removal event, and the backend drops the controller when it polls that,
    // not before.
    SDL_JoystickDetachVirtual(device);
    poll();
    EXPECT_EQ(backend.controllerCount(), 0u);
}

TEST_F(SdlBackendTest, StallsBecomeOneFrameAndFramesArePaced) {
    // The result is ignored; this call sets the moment from which the next one measures.
    backend.beginFrame(0.1f);
    SDL_Delay(20);
    // The limit is a millisecond under the delay to allow for rounding in the clocks.
    EXPECT_GE(backend.beginFrame(0.1f), 0.019f) << "real time is measured";
    SDL_Delay(60);
    // 60 ms have passed against an interval of 10 ms, and the interval itself is returned, so an
    // exact float comparison holds.
    EXPECT_EQ(backend.beginFrame(0.01f), 0.01f) << "a stall of six frames counts as one";

    // The clock is read before beginFrame, so the measured time covers the whole frame. Nearly all
    // of the 30 ms must be spent in endFrame, as nothing else here takes time; 2 ms are allowed
    // for an early wake.
    const Uint64 start = SDL_GetPerformanceCounter();
    backend.beginFrame(0.03f);
    backend.endFrame(0.03f);
    const double waited = static_cast<double>(SDL_GetPerformanceCounter() - start) /
                          static_cast<double>(SDL_GetPerformanceFrequency());
    EXPECT_GE(waited, 0.03 - 0.002) << "the rest of the interval is waited out";
}

// Nothing has been rendered in this test, so there is no frame to save and the call must report
// failure.
TEST_F(SdlBackendTest, ScreenshotNeedsAKeptFrame) {
    EXPECT_FALSE(backend.saveScreenshot("/tmp/never-written.png"));
}

// A window opens where it was asked to, unless that is off every display, and
// remembers its windowed place while it is fullscreen.
TEST_F(SdlBackendTest, TheWindowOpensWhereAskedAndKeepsItsPlaceThroughFullscreen) {
    // SetUp has already started the backend with a default window, and each case needs its own
    // configuration from init.
    backend.shutdown();
    SDL_Rect display;
    // SDL is started briefly just to learn where the display lies, then shut down so that init
    // begins from nothing. The driver variable set in SetUp still applies.
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
    ASSERT_EQ(SDL_GetDisplayBounds(0, &display), 0) << SDL_GetError();
    SDL_Quit();
    struct Case {
        const char* what;
        int x, y;
        bool kept;
    };
    // Positions are built from the display's own bounds, as a display need not start at (0, 0).
    // The centred case checks that the reported place is a real position and not the constant that
    // asked for it.
    const Case cases[] = {
        {"on the display", display.x + 40, display.y + 30, true},
        {"off every display", display.x + display.w + 5000, display.y, false},
        {"centred", kWindowCentred, kWindowCentred, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BackendConfig config;
        config.mute = true;
        config.windowX = c.x;
        config.windowY = c.y;
        config.windowWidth = 400;
        config.windowHeight = 300;
        ASSERT_TRUE(backend.init(config));
        WindowPlace place = backend.windowPlace();
        EXPECT_EQ(place.width, 400);
        EXPECT_EQ(place.height, 300);
        EXPECT_FALSE(place.fullscreen);
        if (c.kept) {
            EXPECT_EQ(place.x, c.x);
            EXPECT_EQ(place.y, c.y);
        } else {
            // Only x is compared, because the off-display case asks for a y that is valid and may
            // well be kept.
            EXPECT_NE(place.x, c.x);
        }
        // The place is read again while fullscreen: it must still give the windowed size and
        // position, so that saving it then does not lose where the window was.
        ASSERT_TRUE(backend.setFullscreen(true));
        const WindowPlace full = backend.windowPlace();
        EXPECT_TRUE(full.fullscreen);
        EXPECT_EQ(full.width, 400) << "the windowed size, not the desktop's";
        EXPECT_EQ(full.x, place.x);
        // Ends this case's window so that the next init starts afresh.
        backend.shutdown();
    }
}

}  // namespace
}  // namespace engine
