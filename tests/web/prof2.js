const { launch, openPage } = require("./browser");
(async()=>{
  const b=await launch(); const p=await openPage(b);
  await p.evaluate(async()=>{
    const lines = ["    load A", "    add   B", "N  store C", "A   -8"];
    const text = Array.from({ length: 8192 }, (_, k) => lines[k % lines.length]).join("\n") + "\n";
    const pane=document.getElementById("Memo2");
    pane.value=text; pane.dispatchEvent(new InputEvent("input",{inputType:"insertFromPaste"}));
    await new Promise(r=>setTimeout(r,100));
  });
  const s=await p.createCDPSession();
  await s.send("Profiler.enable"); await s.send("Profiler.setSamplingInterval",{interval:100}); await s.send("Profiler.start");
  await p.evaluate(async()=>{
    const pane=document.getElementById("Memo2");
    const at=0;
      for (let k=0;k<10;k++){
        pane.focus(); pane.setSelectionRange(at,at);
        pane.setRangeText("x",at,at,"end");
        pane.dispatchEvent(new InputEvent("input",{inputType:"insertText",data:"x"}));
        pane.dispatchEvent(new KeyboardEvent("keyup",{key:"x"}));
        pane.setRangeText("",at,at+1,"end");
        pane.dispatchEvent(new InputEvent("input",{inputType:"deleteContentBackward"}));
        await new Promise(r=>requestAnimationFrame(()=>setTimeout(r,0)));
      }
  });
  const {profile}=await s.send("Profiler.stop");
  const self={}; const byId={}; for(const n of profile.nodes) byId[n.id]=n;
  const dt={}; for(let i=0;i<profile.samples.length;i++){dt[profile.samples[i]]=(dt[profile.samples[i]]||0)+(profile.timeDeltas[i]||0);}
  for(const n of profile.nodes){const k=n.callFrame.functionName+" "+n.callFrame.url.split("/").pop()+":"+n.callFrame.lineNumber; self[k]=(self[k]||0)+(dt[n.id]||0)/1000;}
  console.log(Object.entries(self).sort((a,b)=>b[1]-a[1]).slice(0,25).map(([k,v])=>v.toFixed(1)+" "+k).join("\n"));
  await b.close();
})();
