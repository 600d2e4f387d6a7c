// Times, inside the page, how long a view takes from the click that opens it until it has settled:
// no command is waited for, no spinner or loading line shows in the view, and that still holds a
// few tasks and a painted frame later. Answers the time and the commands the click caused, each
// with how long its answer took, and any command sent after the view had settled.
export async function timeClick(element) {
  return element.evaluate(async (target) => {
    const frame = () => new Promise((done) => requestAnimationFrame(() => done()));
    const hop = () =>
      new Promise((done) => {
        const channel = new MessageChannel();
        channel.port1.onmessage = () => done();
        channel.port2.postMessage(null);
      });
    const quiet = () => window.__commandsInFlight === 0 && !document.querySelector('main .spin, main [role="status"]');
    const stillQuiet = async () => {
      for (let look = 0; look < 3; look += 1) {
        if (!quiet()) return false;
        await hop();
      }
      await frame();
      return quiet();
    };
    performance.setResourceTimingBufferSize(100000);
    performance.clearResourceTimings();
    const started = performance.now();
    target.click();
    await frame();
    await frame();
    while (!(await stillQuiet())) await frame();
    const took = performance.now() - started;
    await new Promise((done) => setTimeout(done, 400));
    const commands = performance
      .getEntriesByType('resource')
      .filter((entry) => entry.name.includes('/invoke/'))
      .map((entry) => ({
        name: entry.name.replace(/^.*\/invoke\//, ''),
        at: Math.round(entry.startTime - started),
        took: Math.round(entry.responseEnd - entry.startTime),
      }));
    return { took, commands: commands.filter((c) => c.at <= took), late: commands.filter((c) => c.at > took) };
  });
}
