// The canvas on screen: its size and place, one canvas pixel to one device pixel where it
// fits and scaled down to fit otherwise, and the frame pixel under a pointer event.

// A finger's reach around its contact point, in CSS pixels: the radius of a target of
// 44 CSS pixels, the common size for something a finger is to hit.
const kFingerReach = 22;
// A mouse at a device pixel's corner may report a CSS position that, times the ratio,
// lands a hair below that corner: far less than a pixel, far more than rounding errors.
const kDeviceSlack = 1 / 1024;
// The range of the module's 32-bit coordinates.
const kPositionMin = -(2 ** 31);
const kPositionMax = 2 ** 31 - 1;
// A device position this close to a whole device pixel is painted on that pixel by every
// engine: far from the half pixel where engines break ties each in their own way, and far
// beyond the errors of an inexact ratio (1.100000023841858 at 110 %) and of layout units
// (a 60th or 64th of a pixel).
const kNearWhole = 0.05;

function DeviceRatio() { return window.devicePixelRatio || 1; }

// The room the page has on screen in CSS pixels: the visual viewport where the browser
// has one (a phone's on-screen keyboard or toolbar takes part of the window), unzoomed.
function ViewportRoom() {
  const viewport = window.visualViewport;
  let width = document.documentElement.clientWidth;
  let height = window.innerHeight;
  if (viewport) {
    width = Math.min(width, viewport.width * viewport.scale);
    height = Math.min(height, viewport.height * viewport.scale);
  }
  return { width, height };
}

function NearWhole(value) { return Math.abs(value - Math.round(value)) < kNearWhole; }

// The first whole CSS pixel at or below top that is also, nearly, a whole device pixel.
function AlignedTop(top, ratio) {
  const first = Math.ceil(top - 1e-6);
  for (let candidate = first; candidate < first + 64; ++candidate) {
    if (NearWhole(candidate * ratio)) return candidate;
  }
  return first;
}

// A frame coordinate for the module: brought into the signed 32-bit range while still a
// number, since the call would wrap one outside it (ToInt32) and could bring a far
// position into the frame from the other side.
function PositionValue(value) {
  if (!(value >= kPositionMin)) return kPositionMin;  // NaN too
  return Math.min(Math.floor(value), kPositionMax);
}

// The middle of the screen pixel under a pointer coordinate, in unzoomed device pixels.
// Under a pinch zoom (the visual viewport's scale above 1) the screen's pixels are finer
// than the device pixels of the layout, counted from the visual viewport's corner.
function ScreenPixelMiddle(client, offset, ratio, zoom) {
  const pixel = Math.floor((client - offset) * ratio * zoom + kDeviceSlack);
  return offset * ratio + (pixel + 0.5) / zoom;
}

// canvas: the frame's canvas, given the frame's size before the first fit; header: what
// lies above it.
export function CreateCanvasView(canvas, header) {
  // The ratio the canvas was last fitted for.
  let fittedRatio = 0;

  // One canvas pixel to one device pixel where it fits, scaled down to fit otherwise; its
  // top edge and its size whole device pixels, so that the browser paints it where its
  // box says and FramePosition maps the pointer through the pixels painted.
  function Fit() {
    const [frameWidth, frameHeight] = [canvas.width, canvas.height];
    const ratio = DeviceRatio();
    fittedRatio = ratio;
    const natural = header.getBoundingClientRect().bottom + window.scrollY;
    const top = AlignedTop(natural, ratio);
    canvas.style.marginTop = `${top - natural}px`;
    const room = ViewportRoom();
    const fit = Math.min(room.width / frameWidth, (room.height - top) / frameHeight);
    const scale = Math.min(1 / ratio, Math.max(fit, 0.1));
    canvas.style.width = `${Math.floor(frameWidth * scale * ratio + 1e-6) / ratio}px`;
    canvas.style.height = `${Math.floor(frameHeight * scale * ratio + 1e-6) / ratio}px`;
  }

  // The ratio changes without a resize when the window moves to a screen of another
  // density or the browser's zoom changes: fit again, and watch for the next change.
  // Who hears of a change of the ratio that no event of the window tells.
  const ratioListeners = [];
  function WatchRatio() {
    const query = window.matchMedia(`(resolution: ${DeviceRatio()}dppx)`);
    query.addEventListener('change', () => {
      Fit();
      for (const listener of ratioListeners) listener();
      WatchRatio();
    }, { once: true });
  }

  // The canvas as the browser paints it, in device pixels: its box's edges each rounded
  // to the nearest device pixel. The box itself may start at a fraction of a pixel.
  function DeviceBox() {
    const ratio = DeviceRatio();
    const box = canvas.getBoundingClientRect();
    const left = Math.round(box.left * ratio);
    const top = Math.round(box.top * ratio);
    return {
      ratio, left, top,
      width: Math.round(box.right * ratio) - left,
      height: Math.round(box.bottom * ratio) - top,
    };
  }

  // The frame pixel shown in the screen pixel under the pointer: exactly that pixel where
  // the canvas is shown one to one, the one at the screen pixel's middle where it is
  // scaled or zoomed. Outside the canvas the position lies outside the frame, which a
  // captured drag needs.
  function FramePosition(event) {
    const device = DeviceBox();
    const viewport = window.visualViewport;
    const zoom = viewport ? viewport.scale : 1;
    const [offsetLeft, offsetTop] = viewport ? [viewport.offsetLeft, viewport.offsetTop] : [0, 0];
    const x = ScreenPixelMiddle(event.clientX, offsetLeft, device.ratio, zoom) - device.left;
    const y = ScreenPixelMiddle(event.clientY, offsetTop, device.ratio, zoom) - device.top;
    return [
      PositionValue(x * canvas.width / device.width),
      PositionValue(y * canvas.height / device.height),
    ];
  }

  // The layout decides the room: fit once it is known, and again whenever the window, the
  // visual viewport, the orientation or the header's wrapping changes it.
  function Watch() {
    window.addEventListener('resize', Fit);
    window.addEventListener('orientationchange', Fit);
    window.addEventListener('load', Fit);
    if (window.visualViewport) window.visualViewport.addEventListener('resize', Fit);
    new ResizeObserver(Fit).observe(header);
    WatchRatio();
    Fit();
  }

  return {
    Watch,
    OnRatioChange(listener) { ratioListeners.push(listener); },
    // The canvas given the frame's size, and fitted for it.
    SetFrameSize(width, height) {
      canvas.width = width;
      canvas.height = height;
      Fit();
    },
    // The browser's device emulation changes the ratio without telling media queries: the
    // passes look.
    FitIfRatioChanged() {
      if (DeviceRatio() !== fittedRatio) Fit();
    },
    FramePosition,
    // kFingerReach in frame pixels, as the canvas is shown now.
    FingerReachInFrame() {
      const device = DeviceBox();
      return Math.round(kFingerReach * device.ratio * canvas.width / device.width);
    },
  };
}
