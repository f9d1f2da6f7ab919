// The command client: the front end's one way to reach the host. Inside the
// window the call goes through the window's script-message bridge, which
// answers with the answer's JSON text; in an
// ordinary browser it goes to the HTTP bridge of `vexa serve`, whose address
// line carries the per-run token in the page's query string. Every call is
// independent: no retry, no queue, no time-out.
import type { CommandArgs, CommandName, CommandResult } from './commands';

/** What both bridges answer for one call: the result, or the host's error text. */
export type Answer = { ok: unknown } | { error: string };

/** The header that carries `vexa serve`'s per-run token. */
export const TOKEN_HEADER = 'X-Vexa-Token';
/** The HTTP bridge's one endpoint. */
export const CALL_PATH = '/api/call';

interface WindowBridge {
  postMessage(message: { cmd: string; args: unknown }): Promise<string>;
}

declare global {
  interface Window {
    webkit?: { messageHandlers?: { vexa?: WindowBridge } };
  }
}

/** Turns one bridge answer into the call's result, or throws the error text. */
export function settle(answer: unknown): unknown {
  if (answer !== null && typeof answer === 'object') {
    if ('ok' in answer) return (answer as { ok: unknown }).ok;
    if ('error' in answer) throw String((answer as { error: unknown }).error);
  }
  throw `invalid answer from the host: ${JSON.stringify(answer)}`;
}

function windowBridge(): WindowBridge | undefined {
  return typeof window === 'undefined' ? undefined : window.webkit?.messageHandlers?.vexa;
}

function serveToken(): string {
  return new URLSearchParams(window.location.search).get('token') ?? '';
}

async function viaHttp(cmd: string, args: unknown): Promise<unknown> {
  const response = await fetch(CALL_PATH, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json', [TOKEN_HEADER]: serveToken() },
    body: JSON.stringify({ cmd, args }),
  });
  // A refused request (wrong token, foreign origin) answers plain text.
  if (!response.ok) throw (await response.text()) || `HTTP ${response.status}`;
  // Decoded in one piece: response.json() decodes the body chunk by chunk as
  // it arrives, which took twice as long for a history of many thousands.
  return JSON.parse(new TextDecoder().decode(await response.arrayBuffer()));
}

/**
 * Runs one host command. Resolves with its JSON result; rejects with the
 * host's error text as a string. Without args an empty object is sent.
 */
export async function call<K extends CommandName>(name: K, args?: CommandArgs<K>): Promise<CommandResult<K>> {
  const bridge = windowBridge();
  let answer: unknown;
  try {
    answer = bridge
      ? JSON.parse(await bridge.postMessage({ cmd: name, args: args ?? {} }))
      : await viaHttp(name, args ?? {});
  } catch (e) {
    throw e instanceof Error ? e.message : String(e);
  }
  return settle(answer) as CommandResult<K>;
}

/** Runs work whose failure stops it without a message (where the page names none). */
export function quietly(work: Promise<unknown>): void {
  work.catch(() => {});
}
