// Two PNG pictures compared in the page's own canvas (no decoder needed in
// node): the mean difference per channel (0-255) and the share of pixels
// off by more than 48 in some channel. Pictures of different sizes differ
// entirely.
export async function comparePictures(page, a, b) {
  return page.page.evaluate(async (a64, b64) => {
    const load = async (b64) => {
      const image = new Image();
      image.src = `data:image/png;base64,${b64}`;
      await image.decode();
      const c = document.createElement('canvas');
      c.width = image.width;
      c.height = image.height;
      const g = c.getContext('2d');
      g.drawImage(image, 0, 0);
      return g.getImageData(0, 0, c.width, c.height);
    };
    const [x, y] = [await load(a64), await load(b64)];
    if (x.width !== y.width || x.height !== y.height) return {mean: 255, changed: 1};
    let sum = 0, changed = 0;
    for (let i = 0; i < x.data.length; i += 4) {
      let worst = 0;
      for (let c = 0; c < 3; ++c) {
        const d = Math.abs(x.data[i + c] - y.data[i + c]);
        sum += d;
        worst = Math.max(worst, d);
      }
      if (worst > 48) ++changed;
    }
    const pixels = x.width * x.height;
    return {mean: sum / (pixels * 3), changed: changed / pixels};
  }, a.toString('base64'), Buffer.from(b).toString('base64'));
}

// The RGB of a PNG picture at each [x, y] (from the top left).
export async function pixelsAt(page, png, points) {
  return page.page.evaluate(async (b64, points) => {
    const image = new Image();
    image.src = `data:image/png;base64,${b64}`;
    await image.decode();
    const c = document.createElement('canvas');
    c.width = image.width;
    c.height = image.height;
    const g = c.getContext('2d');
    g.drawImage(image, 0, 0);
    return points.map(([x, y]) => Array.from(g.getImageData(x, y, 1, 1).data.slice(0, 3)));
  }, Buffer.from(png).toString('base64'), points);
}
